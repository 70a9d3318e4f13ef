#pragma once

#include <array>
#include <cstdint>

namespace primary::small_image {

/// Divides by a multiplication and a shift.
struct Divisor {
    uint32_t recipMult = 0;
    uint32_t recipShift = 0;

    /// The product must fit 32 bits.
    [[nodiscard]] constexpr uint32_t divide(uint32_t value) const { return value * recipMult >> recipShift; }
};

/// Gives the true quotient, rounded down, of any sum of `count` (1..255) grey values.
constexpr Divisor exactDivisor(int count) { return {(1U << 24) / count + 1, 24}; }

/// Divisors by 1..511 with a rounded 15-bit multiplier. Their quotients can be off either way, and templates
/// depend on how.
inline constexpr std::array<Divisor, 512> kReciprocals = [] {
    std::array<Divisor, 512> table{};
    for (uint32_t n = 1; n < table.size(); ++n) {
        const auto rounded = [n](uint32_t shift) { return Divisor{((1U << shift) + n / 2) / n, shift}; };
        Divisor divisor = rounded(17);
        while (divisor.recipMult > INT16_MAX) divisor = rounded(divisor.recipShift - 1);
        while (divisor.recipMult % 2 == 0) divisor = {divisor.recipMult / 2, divisor.recipShift - 1};
        table[n] = divisor;
    }
    return table;
}();

}  // namespace primary::small_image
