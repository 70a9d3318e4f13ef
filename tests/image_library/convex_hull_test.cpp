/*
 * Checks the convex hull and the distances to it, first on chosen points and then on random ones
 * against plain floating-point geometry. For each random set, turn() shows that no point lies on
 * the outer side of an edge, and distanceToSegment() gives the true distance that the integer
 * result must match after rounding. Distances are negative inside the hull and positive outside.
 */
#include "image_library/convex_hull.h"

#include <algorithm>
#include <cmath>

#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

// The cross product of the steps from a to b and from a to c. With a at the origin, b at q = 10
// and c at p = 10, q = 10 it is -100; along a hull's edges, negative is the inner side.
int turn(HullPoint a, HullPoint b, HullPoint c) {
    return (b.p - a.p) * (c.q - a.q) - (b.q - a.q) * (c.p - a.p);
}

double distanceToSegment(HullPoint a, HullPoint b, HullPoint point) {
    const double p = b.p - a.p;
    const double q = b.q - a.q;
    // The projection is held within 0..1 so that the nearest point can be an end of the segment.
    // Equal ends would divide 0 by 0, hence the test.
    const double share =
        a == b ? 0 : std::clamp(((point.p - a.p) * p + (point.q - a.q) * q) / (p * p + q * q), 0.0, 1.0);
    return std::hypot(a.p + share * p - point.p, a.q + share * q - point.q);
}

TEST(ConvexHull, DropsInnerPointsAndThoseOnItsEdges) {
    const Hull square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_EQ(convexHull({{10, 5}, {10, 10}, {5, 5}, {0, 10}, {5, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 4}}),
              square);
    EXPECT_EQ(convexHull({{4, 0}, {0, 3}, {0, 0}}), (Hull{{0, 0}, {0, 3}, {4, 0}}));
    EXPECT_EQ(convexHull({{4, 0}, {1, 3}}), (Hull{{1, 3}, {4, 0}}));
    EXPECT_EQ(convexHull({}), Hull{});
}

TEST(ConvexHull, EnclosesEveryPointAndMeasuresToItsNearestEdge) {
    Random random;
    for (int trial = 0; trial < 2000; ++trial) {
        // The small grids are full of repeated points and of points in line.
        const int reach = trial % 2 == 0 ? 3 : 300;
        const auto anywhere = [&](int within) {
            return HullPoint{random.between(-within, within), random.between(-within, within)};
        };
        std::vector<HullPoint> points(random.between(1, 20));
        for (HullPoint& point : points) point = anywhere(reach);
        const Hull hull = convexHull(points);
        ASSERT_THAT(hull, testing::IsSubsetOf(points));
        for (const HullPoint point : points) ASSERT_LE(hullSignedDist(hull, point), 0);

        // Drawn from twice the reach, so that many probes fall outside the hull.
        const HullPoint probe = anywhere(2 * reach);
        double distance = INFINITY;
        bool inside = true;
        for (size_t i = 0; i < hull.size(); ++i) {
            const HullPoint next = hull[(i + 1) % hull.size()];
            for (const HullPoint point : points) ASSERT_LE(turn(hull[i], next, point), 0);
            distance = std::min(distance, distanceToSegment(hull[i], next, probe));
            // A probe is inside if it is on the inner side of every edge; an edge of no length has
            // no say. A single point is ruled out by its size, and two points by their edge
            // running both ways, with opposite signs.
            inside = inside && hull.size() > 1 &&
                     (turn(hull[i], next, probe) < 0 || (hull[i] == next && !(hull.front() == hull.back())));
        }
        // Rounding to a whole number moves the distance by up to a half, and the rest of the
        // tolerance covers floating-point error.
        ASSERT_NEAR(hullSignedDist(hull, probe), inside ? -distance : distance, 0.501);
        if (inside) {
            ASSERT_EQ(hullOutsideDist(hull, probe, 0), 0);
        }
    }
}

TEST(HullDistances, OfChosenPoints) {
    const Hull square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const Hull sliver = {{0, 0}, {0, 200}, {20, 100}};
    // The margin is taken off the distance, but never below 0: the point {16, 18} is 6 and 8 from
    // a corner, so 10 away and 8 beyond the margin, while a distance of 1 gives 0.
    const struct {
        Hull hull;
        HullPoint point;
        int signedDistance;
        int beyondMarginOfTwo;
    } cases[] = {
        {square, {5, 1}, -1, 0},   {square, {0, 0}, 0, 0},       {square, {5, -3}, 3, 1},
        {square, {8, -1}, 1, 0},   {square, {-5, 2}, 5, 3},      {square, {-5, 8}, 5, 3},
        {square, {16, 18}, 10, 8}, {sliver, {-30, 100}, 30, 28},  // The nearest corner is on the far side.
        {{}, {5, 5}, 0, 0},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(hullSignedDist(each.hull, each.point), each.signedDistance);
        EXPECT_EQ(hullOutsideDist(each.hull, each.point, 2), each.beyondMarginOfTwo);
    }
    EXPECT_EQ(hullSignedDist(Hull{{0, 0}, {0, 5}, {0, 10}}, {0, 90}), 80) << "a line has no inside";
}

}  // namespace
}  // namespace imgStd
