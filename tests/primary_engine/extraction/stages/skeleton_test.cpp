#include "primary_engine/extraction/stages/skeleton.h"

#include <algorithm>
#include <bit>

#include <gtest/gtest.h>

#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/ridge_bridging.h"
#include "primary_engine/extraction/stages/skeleton_repair.h"
#include "primary_engine/extraction/stages/thinning.h"

namespace primary {
namespace {

/// The neighbour codes, bit 0 north and on clockwise, at which thinning deletes a pixel.
constexpr int kDeletable[] = {7,   14,  15,  28,  30,  31,  56,  60,  62,  63,  67,  88,
                              97,  99,  112, 120, 124, 126, 131, 135, 143, 159, 191, 193,
                              195, 208, 216, 224, 225, 227, 240, 248, 252, 254};

constexpr std::array<Point, 8> kClockwise{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

bool isDeletable(int code) { return std::ranges::find(kDeletable, code) != std::end(kDeletable); }

TEST(Thinning, DeletesAPixelByItsNeighboursOnEitherSideInTurn) {
    for (int code = 0; code < 256; ++code) {
        // Only the centre of a 3 x 3 image may go. The second half of a pass sees it turned half round.
        RowImage image{3, 3, kValley};
        image[1][1] = kRidge;
        for (int i = 0; i < 8; ++i) {
            if ((code >> i & 1) != 0) image[Point{1, 1} + kClockwise[i]] = kRidge;
        }
        const RowImage before = image;
        thinSkeleton(image, 0);
        ASSERT_EQ(image, before);
        thinSkeleton(image, 1);
        const int turned = std::rotl(static_cast<uint8_t>(code), 4);
        EXPECT_EQ(image[1][1] == kValley, isDeletable(code) || isDeletable(turned)) << code;
    }
}

TEST(Thinning, LeavesALineOnePixelWide) {
    RowImage image{60, 30, kValley};
    for (int y = 10; y < 17; ++y) std::fill_n(image[y] + 5, 50, kRidge);
    thinSkeleton(image, 12);
    for (int x = 10; x < 50; ++x) {
        int ridge = 0;
        for (int y = 0; y < 30; ++y) ridge += image[y][x] == kRidge ? 1 : 0;
        EXPECT_EQ(ridge, 1) << x;
    }
}

RowImage blankSkeleton() { return RowImage{80, 60, kValley}; }

TEST(RidgeBridging, JoinsTheEndsOfABrokenRidgeOnly) {
    const RowImage field{80, 60};
    RowImage skeleton = blankSkeleton();
    drawLine(skeleton, {5, 20}, {36, 20});
    drawLine(skeleton, {42, 20}, {75, 20});
    // Ridges that end side by side, and one too short to have a direction.
    drawLine(skeleton, {5, 35}, {30, 35});
    drawLine(skeleton, {5, 40}, {30, 40});
    drawLine(skeleton, {50, 45}, {52, 45});
    RowImage expected = skeleton;
    drawLine(expected, {36, 20}, {42, 20});
    bridgeEndings(skeleton, field);
    EXPECT_EQ(skeleton, expected);

    // Nor across another ridge.
    skeleton = blankSkeleton();
    drawLine(skeleton, {5, 20}, {36, 20});
    drawLine(skeleton, {44, 20}, {75, 20});
    drawLine(skeleton, {40, 5}, {40, 55});
    expected = skeleton;
    bridgeEndings(skeleton, field);
    EXPECT_EQ(skeleton, expected);
}

TEST(SkeletonRepair, RemovesARungBetweenParallelRidgesAndKeepsALongFork) {
    RowImage field{100, 100};
    RowImage skeleton{100, 100, kValley};
    drawLine(skeleton, {0, 40}, {99, 40});
    drawLine(skeleton, {0, 50}, {99, 50});
    RowImage expected = skeleton;
    // It leaves the upper ridge straight down, then turns to meet the lower at about 60 degrees on either
    // side.
    drawLine(skeleton, {45, 41}, {51, 49});
    ASSERT_EQ(crossingNumber(skeleton, {45, 40}), 3);
    ASSERT_EQ(crossingNumber(skeleton, {51, 50}), 3);
    repairSkeleton(skeleton, field);
    EXPECT_EQ(skeleton, expected);

    skeleton = RowImage{100, 100, kValley};
    drawLine(skeleton, {10, 50}, {50, 50});
    drawLine(skeleton, {51, 49}, {85, 15});
    drawLine(skeleton, {51, 51}, {85, 85});
    expected = skeleton;
    repairSkeleton(skeleton, field);
    EXPECT_EQ(skeleton, expected);
}

}  // namespace
}  // namespace primary
