#include "primary_engine/common/geometry.h"

#include "common/const_math.h"

namespace primary {

constexpr std::array<int16_t, kFullTurn> sinTable10k = [] {
    namespace math = common::const_math;
    std::array<int16_t, kFullTurn> table{};
    for (int dir = 0; dir < kFullTurn; ++dir) {
        table[dir] = static_cast<int16_t>(math::round(kTrigUnit * math::sin(dir * math::kPi / kHalfTurn)));
    }
    return table;
}();

constexpr AtanTable atanTable50 = [] {
    namespace math = common::const_math;
    AtanTable table{};
    for (int dy = 0; dy < kAtanTableSide; ++dy) {
        for (int dx = 0; dx < kAtanTableSide; ++dx) {
            table[dy][dx] = static_cast<uint8_t>(math::round(math::atan2(dy, dx) * kHalfTurn / math::kPi));
        }
    }
    table[0][0] = kQuarterTurn;
    return table;
}();

}  // namespace primary
