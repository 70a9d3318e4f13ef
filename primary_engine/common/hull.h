#pragma once

#include <array>
#include <span>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/minu_list.h"

namespace primary {

/// A convex polygon. Its vertices are in walking order, from the leftmost (on ties the topmost) one.
struct HullPoly {
    static constexpr int kCapacity = 50;

    int count = 0;
    std::array<Point, kCapacity> vertices{};
};

/// Whether `point` lies in `hull` or on its edge. A positive `margin` also accepts points up to that many
/// pixels beyond an edge; a negative one only points that far inside every edge. A polygon without vertices
/// contains every point.
bool pointNearHull(Point point, const HullPoly& hull, int margin);

/// The convex hull of `points`. False when they span no area, or need more vertices than a polygon holds.
bool hullOfPoints(std::span<const Point> points, HullPoly& hull);

/// The same for the positions of a list. With fewer than 3 minutiae `hull` is left untouched.
bool hullOfMinuList(const MinuList& list, HullPoly& hull);

}  // namespace primary
