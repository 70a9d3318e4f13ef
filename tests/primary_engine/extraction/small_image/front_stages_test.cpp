/*
 * Checks the first stages of the small-image extractor one by one: the fixed-point tables, grey
 * filters, finger area, ridge orientation, smoothing and the clean-up of the binary image. Each
 * test feeds a small drawn picture to one stage and compares single pixels or the whole result.
 * Many expected values are exact, so a change in rounding shows up here.
 */
#include <numeric>

#include <gmock/gmock.h>

#include "primary_engine/extraction/small_image/binary_image.h"
#include "primary_engine/extraction/small_image/divisor.h"
#include "primary_engine/extraction/small_image/finger_area.h"
#include "primary_engine/extraction/small_image/grey_filters.h"
#include "primary_engine/extraction/small_image/line_kernels.h"
#include "primary_engine/extraction/small_image/line_smoothing.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/ridge_orientation.h"
#include "tests/primary_engine/extraction/small_image/drawing.h"

namespace primary::small_image {
namespace {

using testing::Each;
using testing::ElementsAre;

TEST(SmallImageTables, ReciprocalsKeepTheirFixedRows) {
    // A division by n becomes a multiplication and a right shift: for 3, 21845 / 2^16 is just
    // under 1/3, and for 256 the pair 1 and 8 is exact. Row 0 has no reciprocal and stays zero.
    constexpr std::array<std::array<uint32_t, 3>, 8> kRows{{{0, 0, 0},
                                                            {3, 21845, 16},
                                                            {7, 18725, 17},
                                                            {9, 3641, 15},
                                                            {100, 1311, 17},
                                                            {255, 257, 16},
                                                            {256, 1, 8},
                                                            {511, 257, 17}}};
    for (const auto& [n, multiplier, shift] : kRows) {
        EXPECT_EQ(kReciprocals[n].recipMult, multiplier) << n;
        EXPECT_EQ(kReciprocals[n].recipShift, shift) << n;
    }
}

TEST(SmallImageTables, LineKernelsLieAlongTheirOrientationAndNeverBrighten) {
    for (int orientation = 0; orientation < kHalfTurn; ++orientation) {
        const LineKernel& kernel = kLineKernels[orientation];
        // Only one half of the symmetric kernel is stored, hence the factor 2 below. The weights
        // have 14 fractional bits, so a total of at most 16384 is at most 1 and cannot brighten a
        // flat area.
        const int side = std::accumulate(kernel.lineKernelWeight.begin(), kernel.lineKernelWeight.end(), 0);
        EXPECT_THAT(kernel.lineKernelCentre + 2 * side,
                    testing::AllOf(testing::Ge(16350), testing::Le(16384)))
            << orientation;
        for (int tap = 0; tap < kernel.lineKernelTaps; ++tap) {
            // The distance of the tap from the line through the centre, in the same 14-bit scale.
            // The limit allows one and a quarter pixels for rounding to the grid.
            const int across = kernel.lineKernelDy[tap] * cosTableQ14[orientation] -
                               kernel.lineKernelDx[tap] * sinTableQ14[orientation];
            EXPECT_LT(std::abs(across), 16384 * 5 / 4) << orientation;
        }
    }
}

TEST(SmallImageFilters, StretchFillsTheGreyRange) {
    RowImage image = drawn(4, 1, [](int x, int) { return std::array{50, 51, 100, 151}[x]; });
    stretchGrey(image);
    // The range 50..151 is 101 wide, so 51 becomes 255 / 101 = 2 and 100 becomes 50 * 255 / 101 =
    // 126, both rounded down.
    EXPECT_THAT(std::vector(image[0], image[1]), ElementsAre(0, 2, 126, 255));
}

TEST(SmallImageFilters, NineByNineMeanRoundsByItsWindowSize) {
    RowImage means{20, 20, 255};
    boxMean9(means);
    // The picture is uniform, so only the window size matters: 81 pixels here, 5 x 9 = 45 at the
    // left border, 25 in the corner and 5 x 7 = 35 at [19][17]. The rounding costs 1 for the first
    // two sizes and nothing for the others.
    EXPECT_EQ(means[10][10], 254);
    EXPECT_EQ(means[10][0], 254);
    EXPECT_EQ(means[0][0], 255);
    EXPECT_EQ(means[19][17], 255);
}

TEST(SmallImageFilters, NormalisationStretchesAroundTheMeanInsideTheFingerOnly) {
    // The even pixels lie 40 from their mean of 100, so 60..140 is spread over the whole range.
    RowImage pixels{8, 8, 140};
    std::ranges::copy(std::array<uint8_t, 8>{140, 50, 60, 80, 60, 200, 140, 140}, pixels[0]);
    RowImage field{8, 8};
    field[0][7] = kBackground;
    RowImage means{8, 8, 100};
    normaliseLocalContrast(means, pixels, field);
    // Each value is the average of the clamped stretch and the pixel itself, rounded down. 80
    // stretches to 63 and gives (63 + 80) / 2 = 71, while 200 clamps to 255 and gives 227. The
    // last pixel is background and keeps the mean of 100.
    EXPECT_THAT(std::vector(means[0], means[1]), ElementsAre(197, 25, 30, 71, 30, 227, 197, 100));
}

TEST(SmallImageFilters, MajorityClipsItsWindowButNotItsThreshold) {
    RowImage binary{5, 5, kValley};
    binary[0][0] = binary[2][2] = binary[4][1] = kRidge;
    RowImage expected{5, 5, kValley};
    expected[0][0] = expected[4][4] = kRidge;
    majorityFilter3(binary);
    EXPECT_TRUE(binary == expected);
}

TEST(SmallImageFilters, OnlySmallEnclosedHolesOfTheFingerAreFilled) {
    RowImage expected{30, 12, kRidge};
    // 3 x 7 = 21 pixels stay open, while the 4 x 5 = 20 below are filled, so 20 is the largest
    // hole that is closed.
    paint(expected, {8, 2}, {3, 7}, kValley);    // One pixel too many.
    paint(expected, {13, 10}, {2, 2}, kValley);  // On the border.
    paint(expected, {26, 2}, {2, 2}, kValley);   // In the background.
    RowImage field{30, 12};
    paint(field, {24, 0}, {6, 12}, kBackground);

    RowImage binary = expected;
    paint(binary, {2, 2}, {4, 5}, kValley);
    // Being filled although the large hole stays open shows that pixels meeting only at a corner
    // count as separate holes.
    binary[9][11] = kValley;  // Touches the large hole at a corner only.
    fillSmallWhiteHoles(field, binary);
    EXPECT_TRUE(binary == expected);
}

TEST(SmallImageFilters, SmoothingClosesAGapAlongTheRidgeAndKeepsTheValleys) {
    RowImage image = drawn(40, 40, [](int, int y) { return y % 10 < 5 ? kRidge : kValley; });
    paint(image, {20, 20}, {2, 5}, kValley);
    const RowImage smooth = smoothAlongOrientation(image, RowImage{40, 40, 0});
    // Two of the 11 pixels averaged along the ridge lie in the gap, so the result is 510 / 11 =
    // 46, much closer to ridge than to valley.
    EXPECT_EQ(smooth[22][20], 2 * 255 / 11);
    EXPECT_EQ(smooth[23][21], 2 * 255 / 11);
    EXPECT_EQ(smooth[17][21], 254);
}

TEST(SegmentFingerArea, KeepsTheAreaWithContrast) {
    const RowImage ridges = waves(200, 200, 20);
    const auto isFinger = [](int x, int y) { return squaredDistance({x, y}, {100, 100}) < 70 * 70; };
    const RowImage field =
        segmentFingerArea(drawn(200, 200, [&](int x, int y) { return isFinger(x, y) ? ridges[y][x] : 230; }));
    // These points lie 55 pixels from the centre, well inside the radius of 70. Those of the next
    // loop lie 80 or more away; (42, 42), for instance, is about 82 off.
    for (const Point p : {Point{100, 100}, Point{45, 100}, Point{155, 100}, Point{100, 45}, Point{100, 155}})
        EXPECT_EQ(field[p], 0) << p.x << ", " << p.y;
    for (const Point p :
         {Point{20, 100}, Point{180, 100}, Point{100, 20}, Point{100, 180}, Point{42, 42}, Point{160, 162}})
        EXPECT_EQ(field[p], kBackground) << p.x << ", " << p.y;
}

TEST(SegmentFingerArea, ALastBandTooLowToMeasureIsBackground) {
    const RowImage field = segmentFingerArea(waves(100, 110, 30));
    EXPECT_EQ(field[95][50], 0);
    // Six bands of 16 rows end at row 95, which leaves only 14 rows for the last one. The pointer
    // field[110] is just past the final row and serves as the end of the range.
    EXPECT_THAT(std::vector(field[96], field[110]), Each(kBackground));
}

TEST(SmallImageOrientation, FollowsStraightRidgesAllTheWayRound) {
    for (int orientation = 0; orientation < kHalfTurn; orientation += 7) {
        RowImage field{61, 61};
        field[0][0] = kBackground;
        // The field goes in as a mask and comes back holding the orientations, while the coherence
        // is returned as an image of its own.
        const RowImage coherence = estimateOrientation(field, waves(61, 61, orientation));
        EXPECT_LE(ortDiff(field[31][31], orientation), 3) << orientation;
        EXPECT_LE(ortDiff(field[60][60], orientation), 3) << orientation;
        EXPECT_GT(coherence[15][15], 50);
        EXPECT_EQ(field[1][1], kBackground);
        EXPECT_EQ(coherence[0][0], 0);
    }
    // The four variations belong to orientations 30 steps apart, and the smallest one wins: the
    // third place means 2 * 30 = 60. Equal values give no orientation.
    EXPECT_EQ(calmestOrientation({0, 100, 200, 100}), 0);
    EXPECT_EQ(calmestOrientation({200, 100, 0, 100}), 60);
    EXPECT_EQ(calmestOrientation({70, 70, 70, 70}), kNoOrientation);
}

}  // namespace
}  // namespace primary::small_image
