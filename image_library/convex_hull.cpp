#include "image_library/convex_hull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace imgStd {
namespace {

constexpr float kInfinitelyFar = std::numeric_limits<float>::max();

constexpr HullPoint operator-(HullPoint a, HullPoint b) { return {a.p - b.p, a.q - b.q}; }

constexpr int64_t dot(HullPoint a, HullPoint b) { return int64_t{a.p} * b.p + int64_t{a.q} * b.q; }

/// Positive when `b` points to the inner side of an edge that runs along `a`.
constexpr int64_t cross(HullPoint a, HullPoint b) { return int64_t{a.q} * b.p - int64_t{a.p} * b.q; }

float length(HullPoint vector) { return std::sqrt(static_cast<float>(dot(vector, vector))); }

int rounded(float distance) { return static_cast<int>(distance + 0.5); }

struct Edge {
    HullPoint from;
    HullPoint to;

    [[nodiscard]] int64_t side(HullPoint point) const { return cross(to - from, point - from); }
    [[nodiscard]] bool hasOutside(HullPoint point) const { return side(point) < 0; }

    /// Whether the foot of the point on the edge's line lies past the start, or short of the end.
    [[nodiscard]] bool startsBefore(HullPoint point) const { return dot(to - from, point - from) > 0; }
    [[nodiscard]] bool endsAfter(HullPoint point) const { return dot(from - to, point - to) > 0; }

    [[nodiscard]] float distanceToLine(HullPoint point) const {
        return std::abs(static_cast<float>(side(point))) / length(to - from);
    }
};

/// The edge that leaves the corner.
Edge edgeFrom(std::span<const HullPoint> hull, size_t corner) {
    return {hull[corner], hull[corner + 1 < hull.size() ? corner + 1 : 0]};
}

}  // namespace

bool hullAngleLess(HullPoint a, HullPoint b, HullPoint pivot) {
    const HullPoint toA = a - pivot;
    const HullPoint toB = b - pivot;
    const int64_t turn = cross(toA, toB);
    return turn != 0 ? turn > 0 : dot(toA, toA) < dot(toB, toB);
}

Hull convexHull(std::vector<HullPoint> points) {
    if (points.empty()) return points;
    std::iter_swap(points.begin(),
                   std::min_element(points.begin(), points.end(), [](HullPoint a, HullPoint b) {
                       return std::tie(a.p, a.q) < std::tie(b.p, b.q);
                   }));
    // Only equal points compare equal, so the order does not depend on the sort.
    std::sort(points.begin() + 1, points.end(),
              [pivot = points.front()](HullPoint a, HullPoint b) { return hullAngleLess(a, b, pivot); });

    size_t corners = std::min<size_t>(points.size(), 3);
    for (size_t next = corners; next < points.size(); ++next) {
        while (corners >= 2 && Edge{points[corners - 2], points[corners - 1]}.side(points[next]) <= 0)
            --corners;
        points[corners++] = points[next];
    }
    points.resize(corners);
    return points;
}

int hullOutsideDist(std::span<const HullPoint> hull, HullPoint point, int margin) {
    // The nearest end of the edges that face the point.
    float distance = kInfinitelyFar;
    size_t nearest = hull.size();
    for (size_t start = 0; start < hull.size(); ++start) {
        if (!edgeFrom(hull, start).hasOutside(point)) continue;
        for (const size_t corner : {start, (start + 1) % hull.size()}) {
            const float toCorner = length(point - hull[corner]);
            if (toCorner < distance) {
                distance = toCorner;
                nearest = corner;
            }
        }
    }
    if (nearest == hull.size()) return 0;

    const Edge leaving = edgeFrom(hull, nearest);
    const Edge arriving = edgeFrom(hull, (nearest + hull.size() - 1) % hull.size());
    if (leaving.hasOutside(point) && leaving.startsBefore(point)) {
        distance = leaving.distanceToLine(point);
    } else if (arriving.hasOutside(point) && arriving.endsAfter(point)) {
        distance = arriving.distanceToLine(point);
    }
    return std::max(rounded(distance) - margin, 0);
}

int hullSignedDist(std::span<const HullPoint> hull, HullPoint point) {
    if (hull.empty()) return 0;
    float distance = kInfinitelyFar;
    bool outside = false;
    bool enclosed = false;  // Never so for a hull without area, not even on its own line.
    for (size_t corner = 0; corner < hull.size(); ++corner) {
        const Edge edge = edgeFrom(hull, corner);
        outside |= edge.hasOutside(point);
        enclosed |= edge.side(point) > 0;
        // The far end of this edge counts as the start of the next.
        const bool beside = edge.startsBefore(point) && edge.endsAfter(point);
        distance = std::min(distance, beside ? edge.distanceToLine(point) : length(point - edge.from));
    }
    return enclosed && !outside ? -rounded(distance) : rounded(distance);
}

}  // namespace imgStd
