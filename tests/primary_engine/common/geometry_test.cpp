/*
 * Pins integer geometry helpers to exact values, in coordinates whose y grows downward and with
 * 240 directions to a full turn. The cases sit where rounding, saturation or wrap-around decides
 * the result.
 */
#include "primary_engine/common/geometry.h"

#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace primary {
namespace {

TEST(Geometry, LineDirTurnsFromRightTowardsDown) {
    // A quarter turn is 60 steps, so (3, 1) at 18.4 degrees gives 12.3 and rounds to 12. A zero
    // vector still yields 180.
    const std::pair<Point, int> cases[] = {
        {{100, 0}, 0}, {{0, 100}, 60},  {{-100, 0}, 120}, {{0, -100}, 180}, {{10, -10}, 210},
        {{3, 1}, 12},  {{-3, -1}, 132}, {{-4, 1}, 111},   {{0, 0}, 180},    {{200, -1}, 0},
        {{49, 1}, 1},  {{50, 1}, 0},  // Long lines are halved, and lose their lowest bits.
    };
    const Point from{5, -7};
    for (const auto& [delta, dir] : cases) {
        EXPECT_EQ(lineDir(from, from + delta), dir) << delta.x << ", " << delta.y;
    }
}

TEST(Geometry, HypotenuseIsOddAndSaturates) {
    const std::pair<Point, int> cases[] = {
        {{0, 0}, 1},   {{1, 1}, 1},       {{2, 2}, 3},       {{3, 4}, 5},
        {{10, 0}, 11}, {{8191, 9}, 8191}, {{8192, 0}, 8193}, {{INT_MAX, INT_MAX}, 8193},
    };
    for (const auto& [sides, length] : cases) EXPECT_EQ(tableHypot2(sides.x, sides.y), length);
    EXPECT_EQ(tableHypot3(2, 4, 4), 7);
}

TEST(Geometry, AnglesFoldAtTheSeam) {
    EXPECT_EQ(dirDiff(235, 5), 10);
    EXPECT_EQ(dirDiff(0, 120), 120);
    EXPECT_EQ(ortDiff(2, 118), 4);
    // 127 lies outside the 120 orientations but passes through the same fold, 120 - 127 = -7, so a
    // result can be negative.
    EXPECT_EQ(ortDiff(127, 0), -7);
}

TEST(Geometry, LineWalkStopsBeforeItsEndAndRoundsHalvesToTheLowerCoordinate) {
    // Towards (10, 3), y is 1.5 at x = 5 and becomes 1; towards (-2, -4), x = -0.5 becomes -1, so
    // halves go down, not towards zero.
    const std::pair<Point, std::vector<Point>> cases[] = {
        {{10, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}},
        {{-2, -4}, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}}},
        {{-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}}},
        {{0, 0}, {}},
    };
    for (const auto& [end, expected] : cases) {
        std::vector<Point> visited;
        for (const Point p : lineWalk({0, 0}, end)) visited.push_back(p);
        EXPECT_EQ(visited, expected) << end.x << ", " << end.y;
    }
}

}  // namespace
}  // namespace primary
