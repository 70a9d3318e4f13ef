#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "image_library/fixed_math.h"
#include "second_engine/common/ftr_record.h"

/// The inner workings of CFtrMatch. Lengths are pixels; directions and rotations are 0..239.
namespace tevKNL::matcher {

using imgStd::directionDifference;
using imgStd::directionDistance;
using imgStd::Point;
using imgStd::wrapDirection;

/// Where a minutia, core or delta lies.
template <typename Feature>
Point positionOf(const Feature& feature) {
    return {feature.x, feature.y};
}

/// The nearest value that a feature can hold as a coordinate.
constexpr int16_t toCoordinate(int value) {
    return static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
}

/// Any number of steps, brought into 0..239.
constexpr int normalTurn(int steps) { return (steps % kFullTurn + kFullTurn) % kFullTurn; }

/// A turn of 0..239 as the shorter way round, -120..119.
constexpr int signedTurn(int turn) { return turn >= kHalfTurn ? turn - kFullTurn : turn; }

/// The direction in which `offset` points.
inline int bearingOf(Point offset) { return imgStd::lutAtan2(offset.x, offset.y); }

inline int lengthOf(Point offset) {
    return static_cast<int>(imgStd::lutHypot(std::abs(offset.x), std::abs(offset.y)));
}

/// The rounded root of `square`, 0..32767, as `imgStd::hypotTable` holds it: no root of an integer lies
/// near enough to a half for the error of the float root to matter.
inline int32_t roundedRoot(int32_t square) {
    return static_cast<int32_t>(std::sqrt(static_cast<float>(square)) + 0.5F);
}

inline int64_t squaredLengthOf(Point offset) {
    return int64_t{offset.x} * offset.x + int64_t{offset.y} * offset.y;
}

/// Whether both parts of `offset` are smaller than `limit`.
inline bool fitsBox(Point offset, int limit) {
    return std::abs(offset.x) < limit && std::abs(offset.y) < limit;
}

inline bool isShorterThan(Point offset, int limit) {
    return fitsBox(offset, limit) && lengthOf(offset) < limit;
}

/// 128 for no error, falling as a parabola to 0 at the tolerance. Both are 0..31.
inline int falloff(int tolerance, int error) { return imgStd::parabolaWeightTable[tolerance][error]; }

/// How well three errors stay within their tolerances, 0..256.
inline int tripleWeight(int tolerance1, int tolerance2, int tolerance3, int error1, int error2, int error3) {
    return falloff(tolerance1, error1) * falloff(tolerance2, error2) * falloff(tolerance3, error3) >> 13;
}

/// Turns an offset so that its bearing grows by `rotation`, rounding down.
inline Point rotate(Point offset, int rotation) {
    const int64_t cosine = imgStd::cosTableQ16[rotation];
    const int64_t sine = imgStd::sinTableQ16[rotation];
    return {static_cast<int32_t>((offset.x * cosine + offset.y * sine) >> 16),
            static_cast<int32_t>((offset.y * cosine - offset.x * sine) >> 16)};
}

inline Point rotateAbout(Point point, int rotation, Point centre) {
    return rotate(point - centre, rotation) + centre;
}

inline Point rotateShift(Point point, int rotation, Point centre, Point shift) {
    return rotateAbout(point, rotation, centre) + shift;
}

/// The inverse of `rotateShift`, but for rounding.
inline Point unrotateShift(Point point, int rotation, Point centre, Point shift) {
    return rotateAbout(point - shift, directionDifference(0, rotation), centre);
}

/// Whether `point` lies behind the line through `origin` that is square to `direction`.
inline bool isLeftOf(Point point, Point origin, int direction) {
    return rotate(point - origin, direction).y < 0;
}

/// Whether `first` is below its limit and `second` within 0..secondLimit - 1.
constexpr bool checkRange(int first, int firstLimit, int second, int secondLimit) {
    return first < firstLimit && second >= 0 && second < secondLimit;
}

constexpr void swapU32(uint32_t& first, uint32_t& second) { std::swap(first, second); }
constexpr int32_t passThrough(int32_t value) { return value; }

}  // namespace tevKNL::matcher
