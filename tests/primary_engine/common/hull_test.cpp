/*
 * Checks the convex hull builder and the point test against properties worked out here rather than
 * stored outlines. Random small sets bring in degenerate input, a parabola reaches the vertex
 * limit, and a right triangle gives distances that can be computed by hand.
 */
#include "primary_engine/common/hull.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gmock/gmock.h>

namespace primary {
namespace {

// Twice the signed area of the triangle origin, a, b: the sign tells on which side of the line b
// lies, and zero means collinear.
int cross(Point origin, Point a, Point b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// On so small a lattice most sets hold coincident and collinear points.
TEST(Hull, IsTheSmallestConvexPolygonAroundAnyPoints) {
    std::mt19937 random{1};
    for (int round = 0; round < 3000; ++round) {
        std::vector<Point> points(random() % 12);
        for (Point& point : points) point = {static_cast<int>(random() % 5), static_cast<int>(random() % 5)};
        bool spansArea = false;
        for (const Point a : points) {
            // Measuring from points[0] is enough, because a set spans an area exactly when two of
            // its points are not in line with the first. An empty set never reaches this index.
            for (const Point b : points) spansArea |= cross(points[0], a, b) != 0;
        }

        HullPoly hull;
        ASSERT_EQ(hullOfPoints(points, hull), spansArea) << round;
        ASSERT_EQ(hull.count >= 3, spansArea) << round;
        // The hull may wind either way; its first corner fixes the sign expected of the rest.
        const int sense = cross(hull.vertices[0], hull.vertices[1], hull.vertices[2]);
        for (int i = 0; i < hull.count; ++i) {
            const Point from = hull.vertices[i];
            const Point to = hull.vertices[(i + 1) % hull.count];
            ASSERT_THAT(points, testing::Contains(from)) << round;
            // Strictly greater than zero, so a repeated vertex or one in the middle of a straight
            // edge fails.
            ASSERT_GT(sense * cross(from, to, hull.vertices[(i + 2) % hull.count]), 0) << round;
            for (const Point point : points) ASSERT_GE(sense * cross(from, to, point), 0) << round;
        }
    }
}

TEST(Hull, HoldsFiftyVerticesAndRefusesMore) {
    // No three points of a parabola are collinear, so each must become a vertex; the loop makes
    // kCapacity + 1 of them.
    std::vector<Point> parabola;
    for (int x = 0; x <= HullPoly::kCapacity; ++x) parabola.push_back({x, x * x});
    HullPoly hull;
    EXPECT_TRUE(hullOfPoints(std::span{parabola}.first(HullPoly::kCapacity), hull));
    EXPECT_EQ(hull.count, HullPoly::kCapacity);
    EXPECT_FALSE(hullOfPoints(parabola, hull));
    EXPECT_EQ(hull.count, 0);
}

TEST(Hull, MarginWidensOrNarrowsIt) {
    const HullPoly triangle{3, {{{0, 0}, {0, 300}, {400, 0}}}};
    struct Case {
        Point point;
        int margin;
        bool near;
    };
    // (200, 150) is the middle of the long edge, whose normal is (3, 4) / 5.
    for (const auto& [point, margin, near] : std::vector<Case>{{{50, 50}, 0, true},
                                                               {{0, 20}, 0, true},
                                                               {{0, 20}, -1, false},
                                                               {{1, 20}, -1, true},
                                                               {{-1, 20}, 0, false},
                                                               {{-16, 20}, 16, true},
                                                               {{-17, 20}, 16, false},
                                                               {{209, 162}, 15, true},
                                                               {{209, 162}, 14, false},
                                                               {{194, 142}, -10, true},
                                                               {{194, 142}, -11, false}}) {
        // (209, 162) lies (3 * 209 + 4 * 162 - 1200) / 5 = 15 beyond the long edge, so margin 15
        // takes it and 14 does not. For (194, 142) the same sum gives -10.
        EXPECT_EQ(pointNearHull(point, triangle, margin), near)
            << point.x << ", " << point.y << " by " << margin;
    }
    // A hull with no vertices excludes nothing, even with a negative margin.
    EXPECT_TRUE(pointNearHull({999, 999}, HullPoly{}, -1));
}

}  // namespace

}  // namespace primary
