#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "image_library/tables.h"

/// Angles, lengths and roots in integers. Directions and orientations are the codes of tables.h.
namespace imgStd {

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

constexpr int absInt(int value) { return value < 0 ? -value : value; }

/// The quotient truncated towards zero; 0 for a divisor of 0.
constexpr int safeDiv(int dividend, int divisor) { return divisor == 0 ? 0 : dividend / divisor; }

/// `safeDiv` with half the divisor added first, which rounds to nearest for operands that are not negative.
constexpr int roundDiv(int dividend, int divisor) { return safeDiv(dividend + (divisor >> 1), divisor); }

/// Brings a sum of two directions (0..479) back to 0..239.
inline int wrapDirection(int sum) { return mod240Table[sum]; }

/// The turn (0..239) that leads from direction `b` to direction `a`. Needs a - b in -240..239, as do the
/// two functions below.
inline int directionDifference(int a, int b) { return mod240Table[kAngleTableCentre + a - b]; }

/// The shorter arc between two directions, 0..120.
inline int directionDistance(int a, int b) { return angleDiffTable[kAngleTableCentre + a - b]; }

/// The shorter arc between two orientations, 0..60.
inline int orientationDistance(int a, int b) { return orientDiffTable[kAngleTableCentre + a - b]; }

/// The neighbour opposite to, after and before neighbour 0..8 (8 is 0 again); -1 for any other number.
constexpr int dirOpposite(uint32_t neighbour) {
    return neighbour > 8 ? -1 : static_cast<int>((neighbour + 4) & 7);
}
constexpr int dirNext(uint32_t neighbour) {
    return neighbour > 8 ? -1 : static_cast<int>((neighbour + 1) & 7);
}
constexpr int dirPrev(uint32_t neighbour) {
    return neighbour > 8 ? -1 : static_cast<int>((neighbour + 7) & 7);
}

namespace detail {

constexpr uint32_t magnitude(int32_t value) {
    return value < 0 ? 0U - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

/// How often both parts of a vector must be halved to index a table of 128 x 128.
constexpr int halvingsToFit(uint32_t a, uint32_t b) { return 25 - std::countl_zero(a | b | 127); }

}  // namespace detail

/// The direction (0..239) of the vector (x, y), from +x towards +y; 0 for the null vector.
inline uint8_t lutAtan2(int32_t y, int32_t x) {
    const uint32_t rise = detail::magnitude(y);
    const uint32_t run = detail::magnitude(x);
    const int shift = detail::halvingsToFit(rise, run);
    const int acute = atanTable[rise >> shift][run >> shift];
    const int upper = x < 0 ? kHalfTurn - acute : acute;
    return static_cast<uint8_t>(y < 0 && upper != 0 ? kDirections - upper : upper);
}

/// The length of (x, y): rounded while both are below 128, and good to seven bits beyond.
inline uint32_t lutHypot(uint32_t x, uint32_t y) {
    if ((x | y) < 128) return hypotTable[x][y];
    const int shift = detail::halvingsToFit(x, y);
    return uint32_t{hypotTable[x >> shift][y >> shift]} << shift;
}

constexpr int32_t kTooFar = std::numeric_limits<int32_t>::max();

/// The distance of two points by `lutHypot` when it is below `limit`, else `kTooFar`.
inline int32_t lutPointDist(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t limit) {
    const int32_t dx = absInt(x0 - x1);
    const int32_t dy = absInt(y0 - y1);
    if (dx >= limit || dy >= limit) return kTooFar;
    const uint32_t distance = lutHypot(dx, dy);
    return distance < static_cast<uint32_t>(limit) ? static_cast<int32_t>(distance) : kTooFar;
}

/// The square root: rounded below 1024, and good to five bits beyond.
inline uint32_t lutSqrt(uint32_t value) {
    const int quarterings = (23 - std::countl_zero(value | 1023)) / 2;
    return uint32_t{sqrtTable[value >> (2 * quarterings)]} << quarterings;
}

/// The square root, rounded down. A double holds it closely enough for every 32-bit value.
inline uint32_t intSqrt(uint32_t value) {
    return static_cast<uint32_t>(std::sqrt(static_cast<double>(value)));
}

/// The length of (x, y) rounded down; parts of 46340 or more lose their low bits first.
uint32_t intHypot(uint32_t x, uint32_t y);

/// One step of a bit-by-bit square root that accepts the bit 2 << `shift`, which it returns: takes
/// `root` << `shift` from the remainder and sets the bit in the result.
constexpr uint32_t isqrtStep(uint32_t& result, uint32_t root, uint32_t& remainder, uint32_t shift) {
    remainder -= root << shift;
    result |= 2U << shift;
    return 2U << shift;
}

/// Turns a point about the origin by a cosine and sine in Q15, rounding down. The products wrap at 32 bits.
constexpr Point rotateQ15(int32_t x, int32_t y, int32_t cosine, int32_t sine) {
    return {static_cast<int32_t>(int64_t{x} * cosine - int64_t{y} * sine) >> 15,
            static_cast<int32_t>(int64_t{y} * cosine + int64_t{x} * sine) >> 15};
}

/// The direction (60..180, so towards decreasing x) of the least-squares line through the points
/// (xs[i], ys[i]); 120 when there are none or all share one x. The sums wrap at 32 bits.
int lsqDirection(std::span<const int32_t> ys, std::span<const int32_t> xs);

}  // namespace imgStd
