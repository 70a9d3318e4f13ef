/*
 * Compares the integer square root, the sine and cosine tables and the centre crop with values
 * computed independently or worked out by hand.
 */
#include "primary_engine/common/vector_math.h"

#include <numbers>

#include <gmock/gmock.h>

#include "primary_engine/common/trig_q14.h"
#include "primary_engine/common/utilities.h"

namespace primary {
namespace {

TEST(RoundSqrt, IsTheNearestRootUpTo512) {
    for (int value = 1; value < 512 * 512; ++value) {
        const int root = roundSqrt(value);
        // The values that round to root lie between the squares of root - 1/2 and root + 1/2,
        // which in integers gives this pair: 6 must yield 2, and 7 must yield 3.
        ASSERT_TRUE(root * root - root < value && value <= root * root + root) << value;
    }
    EXPECT_EQ(roundSqrt(-4), 0);
    EXPECT_EQ(roundSqrt(1 << 30), 512);
}

// The sums pin the few irregular entries, which real scores seldom reach.
TEST(TrigQ14, StaysWithinOneOfTheTrueValues) {
    int cosSum = 0;
    int sinSum = 0;
    for (int dir = 0; dir < kFullTurn; ++dir) {
        const double angle = dir * std::numbers::pi / kHalfTurn;
        EXPECT_NEAR(cosTableQ14[dir], 16384 * std::cos(angle), 1.01) << dir;
        EXPECT_NEAR(sinTableQ14[dir], 16384 * std::sin(angle), 1.01) << dir;
        // The weight dir + 1 makes the sum depend on position, so two swapped entries show up, and
        // keeps entry 0 from dropping out.
        cosSum += (dir + 1) * cosTableQ14[dir];
        sinSum += (dir + 1) * sinTableQ14[dir];
    }
    EXPECT_EQ(cosSum, -1966319);
    EXPECT_EQ(sinSum, -150180960);
}

TEST(CropCentre, MovesTheWindowToTheFrontOrLeavesTheImage) {
    const common::Bytes original{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    common::Bytes image = original;
    EXPECT_EQ(cropCentre(image, 5, 4, 6, 2), -1);
    EXPECT_EQ(cropCentre(image, 5, 4, 2, -1), -1);
    EXPECT_EQ(cropCentre(image, 5, 5, 2, 2), -1);
    EXPECT_EQ(cropCentre(image, 5, 4, 5, 4), 0);
    EXPECT_EQ(image, original);

    // The window starts at column (5 - 2) / 2 = 1 and row (4 - 2) / 2 = 1. The buffer keeps its
    // size and the rest becomes zero.
    EXPECT_EQ(cropCentre(image, 5, 4, 2, 2), 0);
    common::Bytes expected{7, 8, 12, 13};
    expected.resize(original.size());
    EXPECT_EQ(image, expected);
}

}  // namespace

}  // namespace primary
