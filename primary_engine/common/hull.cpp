#include "primary_engine/common/hull.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "primary_engine/common/vector_math.h"

namespace primary {
namespace {

/// Positive on one side of the line from `from` to `to`, negative on the other, 0 on it. Its size is the
/// distance from the line times the length from `from` to `to`.
int sideOf(Point point, Point from, Point to) {
    return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
}

bool inBoundingBox(Point point, Point a, Point b) {
    return std::min(a.x, b.x) <= point.x && point.x <= std::max(a.x, b.x) &&  //
           std::min(a.y, b.y) <= point.y && point.y <= std::max(a.y, b.y);
}

int distanceToLine(Point point, Point from, Point to) {
    if (from.x == to.x) return std::abs(point.x - to.x);
    return std::abs(sideOf(point, from, to)) / roundDistance(from, to);
}

/// For a point on the line: whether it lies past `to` as seen from `from`.
bool liesBeyond(Point point, Point from, Point to) {
    return (to.x - from.x) * (point.x - to.x) + (to.y - from.y) * (point.y - to.y) > 0;
}

/// Whether all points keep to one side of the line, and none continues it past `to`.
bool isHullEdge(Point from, Point to, std::span<const Point> points) {
    bool left = false;
    bool right = false;
    for (const Point point : points) {
        const int side = sideOf(point, from, to);
        left |= side < 0;
        right |= side > 0;
        if ((left && right) || (side == 0 && liesBeyond(point, from, to))) return false;
    }
    return true;
}

}  // namespace

bool pointNearHull(Point point, const HullPoly& hull, int margin) {
    for (int i = 0; i < hull.count; ++i) {
        const Point from = hull.vertices[i];
        const Point to = hull.vertices[i + 1 < hull.count ? i + 1 : 0];
        const int side = sideOf(point, from, to);
        if (side == 0 && inBoundingBox(point, from, to)) return margin >= 0;

        const int inside = sideOf(hull.vertices[(i > 0 ? i : hull.count) - 1], from, to);
        if ((side < 0 && inside > 0) || (side > 0 && inside < 0)) {
            if (margin <= 0 || distanceToLine(point, from, to) > margin) return false;
        } else if (margin < 0 && distanceToLine(point, from, to) < -margin) {
            return false;
        }
    }
    return true;
}

bool hullOfPoints(std::span<const Point> points, HullPoly& hull) {
    hull.count = 0;
    if (points.empty()) return false;

    // Gift wrapping. The order of the points decides which way round the walk goes.
    const Point start = std::ranges::min(points, {}, [](Point p) { return std::pair{p.x, p.y}; });
    Point previous = start;
    Point current = start;
    for (int count = 1; count <= HullPoly::kCapacity; ++count) {
        hull.vertices[count - 1] = current;
        const auto next = std::ranges::find_if(points, [&](Point candidate) {
            return candidate != current && candidate != previous && isHullEdge(current, candidate, points);
        });
        if (next == points.end()) break;
        if (*next == start) {
            hull.count = count;
            return true;
        }
        previous = std::exchange(current, *next);
    }
    return false;
}

bool hullOfMinuList(const MinuList& list, HullPoly& hull) {
    if (list.size() < 3) return false;
    std::array<Point, MinuList::kCapacity> points;
    std::ranges::transform(list, points.begin(), &TaggedMinu::position);
    return hullOfPoints(std::span{points}.first(list.size()), hull);
}

}  // namespace primary
