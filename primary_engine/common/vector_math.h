#pragma once

#include <algorithm>
#include <cmath>

#include "primary_engine/common/geometry.h"

namespace primary {

/// The direction 0..239 of `to` as seen from `from`; 180 when they coincide. Mind the order: head first.
inline int vectorDir(Point to, Point from) { return lineDir(from, to); }

/// The integer nearest to the square root of `value`: 0 below 1, and never more than 512.
inline int roundSqrt(int value) {
    // Up to 512 every root is at least 0.0002 away from a tie, which single precision resolves.
    return static_cast<int>(std::sqrt(static_cast<float>(std::clamp(value, 0, 512 * 512))) + 0.5F);
}

/// The distance between two points as roundSqrt gives it, so at most 512.
inline int roundDistance(Point a, Point b) { return roundSqrt(squaredDistance(a, b)); }

}  // namespace primary
