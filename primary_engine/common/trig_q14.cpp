/*
 * Builds both tables at compile time: tableOf fills all 240 entries from a constexpr cosine or
 * sine, then overwrites the listed ones. Constant initialisation lets other static initialisers
 * read the tables, whatever their order.
 */
#include "primary_engine/common/trig_q14.h"

#include <initializer_list>
#include <utility>

#include "common/const_math.h"

namespace primary {
namespace {

namespace math = common::const_math;

using Table = std::array<int16_t, 240>;
using Entries = std::initializer_list<std::pair<int, int16_t>>;

/// `boundaries` sets the entries whose exact value is 1 or 1/2, `irregular` those that are not truncated.
constexpr Table tableOf(double (*function)(double), Entries boundaries, Entries irregular) {
    Table table{};
    for (int dir = 0; dir < 240; ++dir)
        table[dir] = static_cast<int16_t>(16384 * function(dir * math::kPi / 120));
    // At these angles the last bit of the double decides whether truncation gives 8192 or 8191, so
    // the values are set by hand. This has to follow the loop, which writes every entry.
    for (const auto& [dir, value] : boundaries) table[dir] = value;
    for (const auto& [dir, value] : irregular) table[dir] = value;
    return table;
}

}  // namespace

constinit const Table cosTableQ14 =
    tableOf(math::cos, {{0, 16384}, {40, 8192}, {80, -8191}, {120, -16383}, {160, -8192}, {200, 8191}},
            {{37, 9280}, {89, -11277}, {157, -9280}, {209, 11277}});

constinit const Table sinTableQ14 =
    tableOf(math::sin, {{20, 8191}, {60, 16383}, {100, 8192}, {140, -8191}, {180, -16383}, {220, -8192}},
            {{29, 11277}, {97, 9280}, {149, -11277}, {217, -9280}});

}  // namespace primary
