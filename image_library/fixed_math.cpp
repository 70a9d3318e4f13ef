/*
 * Computes a vector's length and the direction of a fitted line from sums kept in 32 bits.
 */
#include "image_library/fixed_math.h"

namespace imgStd {

uint32_t intHypot(uint32_t x, uint32_t y) {
    constexpr uint32_t kLimitOfSquares = 46340;  // Below it, the sum of two squares fits 32 bits.
    int shift = 0;
    // Halving both parts keeps their ratio: 60000 and 80000 become 30000 and 40000, whose root
    // 50000 is doubled to 100000.
    for (; std::max(x, y) >= kLimitOfSquares; ++shift) {
        x >>= 1;
        y >>= 1;
    }
    return intSqrt(x * x + y * y) << shift;
}

int lsqDirection(std::span<const int32_t> ys, std::span<const int32_t> xs) {
    const auto count = static_cast<uint32_t>(std::min(xs.size(), ys.size()));
    uint32_t sumX = 0;
    uint32_t sumY = 0;
    uint32_t sumXX = 0;
    uint32_t sumXY = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Unsigned arithmetic lets the sums wrap without undefined behaviour.
        const auto x = static_cast<uint32_t>(xs[i]);
        const auto y = static_cast<uint32_t>(ys[i]);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    // Both terms are the usual least-squares ones negated, so `run` is at most 0 unless the sums
    // wrap.
    const auto run = static_cast<int32_t>(sumX * sumX - count * sumXX);
    const auto rise = static_cast<int32_t>(sumY * sumX - count * sumXY);
    return run == 0 ? kHalfTurn : lutAtan2(rise, run);
}

}  // namespace imgStd
