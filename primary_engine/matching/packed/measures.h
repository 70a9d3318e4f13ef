#pragma once

#include <compare>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/vector_math.h"

/// Small measures that the whole matcher speaks in. Every direction in it is 0..239.
namespace primary::packed {

/// A minutia or a singular point.
template <typename T>
concept Feature = requires(const T& feature) {
    feature.position();
};

constexpr int squaredGap(const Feature auto& a, const Feature auto& b) {
    return squaredDistance(a.position(), b.position());
}

int gap(const Feature auto& a, const Feature auto& b) { return roundSqrt(squaredGap(a, b)); }

constexpr bool closerThan(const Feature auto& a, const Feature auto& b, int distance) {
    return squaredGap(a, b) < distance * distance;
}

/// The angle between their directions, 0..120, whichever way it is turned.
constexpr int angleBetween(const Feature auto& a, const Feature auto& b) { return dirDiff(a.dir, b.dir); }

/// The direction of `to` as seen from `from`.
int bearing(const Feature auto& from, const Feature auto& to) {
    return vectorDir(to.position(), from.position());
}

/// The mean position of a list of features, which must not be empty.
Point centroidOf(const auto& features) {
    Point sum;
    for (const auto& feature : features) sum = sum + feature.position();
    return {sum.x / features.size(), sum.y / features.size()};
}

/// A part of a whole that compares with a percentage, without rounding: `Share{3, 7} > 42`.
struct Share {
    int part;
    int whole;

    constexpr std::strong_ordering operator<=>(int percent) const { return part * 100 <=> whole * percent; }
};

}  // namespace primary::packed
