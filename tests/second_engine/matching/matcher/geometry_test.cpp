#include "second_engine/matching/matcher/geometry.h"

#include <gtest/gtest.h>

#include "second_engine/matching/matcher/match_side.h"

namespace tevKNL::matcher {
namespace {

TEST(RoundedRoot, IsTheLengthThatTheTableOfLengthsHolds) {
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(roundedRoot(x * x + y * y), imgStd::hypotTable[y][x]) << x << ' ' << y;
    }
}

// The local structures measure each two minutiae once and take the bearing back as half a turn on.
TEST(BearingOf, TurnsByHalfATurnWhenTheOffsetIsReversed) {
    for (int y = -kMaxNeighbourRadius; y <= kMaxNeighbourRadius; ++y) {
        for (int x = -kMaxNeighbourRadius; x <= kMaxNeighbourRadius; ++x) {
            if (x == 0 && y == 0) continue;
            ASSERT_EQ(bearingOf({-x, -y}), wrapDirection(bearingOf({x, y}) + kHalfTurn)) << x << ' ' << y;
        }
    }
    EXPECT_EQ(bearingOf({}), 0);
}

}  // namespace
}  // namespace tevKNL::matcher
