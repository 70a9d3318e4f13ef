#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

/// Small operations for loops over a row, written so that they work on many pixels at once.
namespace primary {

// Unlike std::min and std::max, which pass references, these become one instruction for sixteen pixels.
constexpr uint8_t lesser(uint8_t a, uint8_t b) { return a < b ? a : b; }
constexpr uint8_t greater(uint8_t a, uint8_t b) { return a > b ? a : b; }

constexpr uint8_t absDiff(uint8_t a, uint8_t b) { return static_cast<uint8_t>(greater(a, b) - lesser(a, b)); }

/// `condition ? a : b`, which the compiler would turn into a branch around the work of the unused side.
template <typename Int>
constexpr Int choose(bool condition, Int a, Int b) {
    return static_cast<Int>(b ^ ((a ^ b) & -static_cast<Int>(condition)));
}

/// A safe divisor from a number that is not negative. Like `choose`, it leaves no branch.
template <typename Int>
constexpr Int atLeastOne(Int number) {
    return static_cast<Int>(number + static_cast<Int>(number == 0));
}

/// `dividend / divisor` without an integer division, for which there is no vector instruction. It is exact
/// for a dividend of at least 0, a divisor of at least 1 and a result below 65,536.
inline int32_t quotient(int32_t dividend, int32_t divisor) {
    // The nearest integer to the approximate ratio is either the result or one more.
    const auto nearest =
        static_cast<int32_t>(static_cast<float>(dividend) / static_cast<float>(divisor) + 0.5F);
    const uint32_t remainder = static_cast<uint32_t>(dividend) - static_cast<uint32_t>(nearest) * divisor;
    return nearest - static_cast<int32_t>(remainder >> 31);
}

/// The first x in `from` .. `to` - 1 at which `row` holds `value`; `to` when there is none.
inline int findPixel(const uint8_t* row, int from, int to, uint8_t value) {
    const void* found = from < to ? std::memchr(row + from, value, to - from) : nullptr;
    return found != nullptr ? static_cast<int>(static_cast<const uint8_t*>(found) - row) : to;
}

}  // namespace primary
