#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace imgStd {

/// A point of the hull routines. The caller chooses which image axis is p; coordinates are at most 2^29 in
/// size.
struct HullPoint {
    int32_t p = 0;
    int32_t q = 0;

    friend constexpr bool operator==(HullPoint, HullPoint) = default;
};

/// The corners of a convex polygon, in the order (0, 0), (0, 1), (1, 1), (1, 0).
using Hull = std::vector<HullPoint>;

/// Whether `a` comes before `b` on the way round `pivot`. Of two points on one ray the nearer comes first.
bool hullAngleLess(HullPoint a, HullPoint b, HullPoint pivot);

/// The hull of the points, starting at the one with the least p and, among those, the least q. Up to three
/// points are only put in order. The first three are never tested against each other, so the second may lie
/// on an edge when the scan stops there.
Hull convexHull(std::vector<HullPoint> points);

/// By how much the rounded distance of a point outside the hull exceeds `margin`; 0 for any other point and
/// for an empty hull.
int hullOutsideDist(std::span<const HullPoint> hull, HullPoint point, int margin);

/// The rounded distance of the point to the hull's outline, negative inside; 0 for an empty hull.
int hullSignedDist(std::span<const HullPoint> hull, HullPoint point);

}  // namespace imgStd
