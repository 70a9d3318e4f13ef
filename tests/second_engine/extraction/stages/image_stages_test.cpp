/*
 * Checks the image stages of extraction, in many cases by working out the result a second time in
 * its plainest form and demanding equality pixel by pixel. Canvas::painted evaluates a formula on
 * an untouched source, and the stage then runs on that source or on a copy that it overwrites.
 * Other cases use gratings or small shapes whose answer can be worked out by hand. Rectangles
 * given to fill are left, top, right, bottom, the last two excluded.
 */
#include <gtest/gtest.h>

#include "second_engine/extraction/stages/binarisation.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/contrast.h"
#include "second_engine/extraction/stages/directional_responses.h"
#include "second_engine/extraction/stages/kernels.h"
#include "second_engine/extraction/stages/orientation_field.h"
#include "second_engine/extraction/stages/oriented_enhancement.h"
#include "second_engine/extraction/stages/oriented_smoothing.h"
#include "second_engine/extraction/stages/ridge_width.h"
#include "second_engine/extraction/stages/smoothing.h"
#include "second_engine/extraction/stages/thinning.h"
#include "tests/support/canvas.h"

namespace tevKNL {
namespace {

using support::Canvas;

// Neither side is a multiple of three, and they leave different remainders.
constexpr int kRows = 79;
constexpr int kCols = 92;
constexpr int kCellRows = cellsAlong(kRows);
constexpr int kCellCols = cellsAlong(kCols);

Canvas zoomed(const Canvas& cells, uint8_t fill) {
    Canvas pixels{kRows, kCols};
    ZoomImage(cells, pixels, fill);
    return pixels;
}

// Truncated mean of the square around (y, x), cut off at the image's edge: in a corner, radius 1
// averages 4 pixels, not 9. `scale` multiplies before the division and so keeps digits that
// truncation would lose. The pixel must lie in the image, or count could stay 0.
int meanWithin(ConstImage image, int y, int x, int radius, int scale = 1) {
    int sum = 0;
    int count = 0;
    for (int v = y - radius; v <= y + radius; ++v) {
        for (int u = x - radius; u <= x + radius; ++u) {
            if (!image.contains(v, u)) continue;
            sum += image[v][u];
            ++count;
        }
    }
    return sum * scale / count;
}

Canvas means(const Canvas& image, int radius) {
    return Canvas::painted(kRows, kCols, [&](int y, int x) { return meanWithin(image, y, x, radius); });
}

TEST(SecondStages, TheContrastStretchAgreesWithItsDefinition) {
    const Canvas source = Canvas::noise(kRows, kCols, 1).fill({0, 0, 40, 40}, 90).fill({60, 50, 90, 70}, 250);
    const Canvas mean = means(source, 4);
    const Canvas deviation = means(
        Canvas::painted(kRows, kCols, [&](int y, int x) { return std::abs(source[y][x] - mean[y][x]); }), 9);
    const Canvas stretched = Canvas::painted(kRows, kCols, [&](int y, int x) {
        const int low = std::max(mean[y][x] - deviation[y][x], 0);
        const int high = std::min(mean[y][x] + deviation[y][x], 255);
        // The order matters: deep in a flat patch low equals high, and the first test already
        // gives 0, so the division is reached only for a value strictly between them. With mean
        // 100 and deviation 20, a pixel of 110 gives 255 * 30 / 40 = 191.
        return source[y][x] <= low    ? 0
               : source[y][x] >= high ? 255
                                      : 255 * (source[y][x] - low) / (high - low);
    });

    Canvas result{kRows, kCols};
    imageEnhanceByNbrCompare(source, result, Canvas{kRows, kCols}, Canvas{kRows, kCols}, 9);
    EXPECT_TRUE(result == means(stretched, 1));
}

TEST(SecondStages, PlainSmoothingSpreadsABrightPixel) {
    // The 160 shows the weights: half of it (80) stays, and an eighth (20) goes to each of the
    // four direct neighbours. The 3 in the corner must come back as it was.
    const Canvas spot = Canvas{9, 9}.fill({4, 4, 5, 5}, 160).fill({0, 0, 1, 1}, 3);
    Canvas result{9, 9};
    simpleGaussSmooth(result, spot);
    EXPECT_TRUE(result == Canvas{spot}.fill({3, 4, 6, 5}, 20).fill({4, 3, 5, 6}, 20).fill({4, 4, 5, 5}, 80));

    result = spot;
    minMaxMidSmooth(result, Canvas{9, 9});
    EXPECT_TRUE(result == Canvas{spot}.fill({3, 3, 6, 6}, 40).fill({4, 4, 5, 5}, 120));
}

TEST(SecondStages, ResponsesWeighTheChangesAcrossAgainstThoseAlong) {
    const Canvas source = Canvas::noise(kRows, kCols, 2);
    ResponseMaps maps{kCellRows, kCellCols};
    directionalResponses(source, maps);

    for (int i = 0; i < kCellRows; ++i) {
        for (int j = 0; j < kCellCols; ++j) {
            // Between two pixels (row, column) from the cell's middle, and between their mirror images.
            const auto change = [&](int y1, int x1, int y2, int x2) {
                // Offsets reach 2 each way, so a cell reads rows 3i to 3i + 4 and shares two of
                // them with the next cell.
                const auto at = [&](int y, int x) { return source[3 * i + 2 + y][3 * j + 2 + x]; };
                return std::abs(at(y1, x1) - at(y2, x2)) + std::abs(at(-y1, -x1) - at(-y2, -x2));
            };
            const int across[] = {2 * change(0, 0, 2, 0) + change(0, 1, 2, 1) + change(0, -1, 2, -1),
                                  2 * change(0, 0, 2, -1) + change(0, -1, 2, -2) + change(0, 1, 2, 0),
                                  2 * change(0, 0, 2, -2) + change(0, 1, 2, -1) + change(-1, 0, 1, -2),
                                  2 * change(0, 0, 1, -2) + change(1, 0, 0, 2) + change(1, 0, 2, -2)};
            const int along[] = {2 * change(0, 0, 0, 2) + change(-1, 0, -1, 2) + change(1, 0, 1, 2),
                                 2 * change(0, 0, 1, 2) + change(1, 0, 0, -2) + change(1, 0, 2, 2),
                                 2 * change(0, 0, 2, 2) + change(1, 0, -1, -2) + change(0, 1, -2, -1),
                                 2 * change(0, 0, 2, 1) + change(0, 1, 2, 2) + change(0, 1, -2, 0)};
            // Each gain is 96 over the distance between the compared pixels, rounded: distances of
            // 2, root 5, root 8 and root 5 give 48, 43, 34 and 43. Being doubles, they keep the
            // fraction until std::round, which takes halves away from zero: a difference of 1 in
            // direction 0 is 1.5 and gives 2.
            const double gains[] = {48, 43, 34, 43};
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(maps.at(i, j)[k], std::round(gains[k] * (across[k] - along[k]) / 32));
            ASSERT_EQ(maps.contrast[i][j], (across[1] + along[1] + across[3] + along[3] + 2) / 4);
        }
    }
}

TEST(SecondStages, MeasuresTheOrientationAndThePeriodOfAGrating) {
    Canvas cells{kCellRows, kCellCols};
    Canvas widthCells{kCellRows, kCellCols};
    Canvas pixels{kRows, kCols};
    for (int orientation = 0; orientation < 120; orientation += 5) {
        for (const int period : {6, 8, 9}) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", period " << period);
            const Canvas source = Canvas::grating(kRows, kCols, orientation, period);
            orientationFieldWithoutQlt(source, {cells, pixels});
            // `pixels` holds orientations now and widths after the next call, so this check has to
            // come between the two.
            EXPECT_LE(imgStd::orientationDistance(pixels[40][45], orientation), 3);
            ridgeWidthMap(source, cells, widthCells, pixels);
            // A period of 3 would give 0, and each further pixel adds 16: period 8 gives 80. The
            // tolerance is half a pixel.
            EXPECT_NEAR(pixels[40][45], 16 * (period - 3), 8);
        }
    }
}

TEST(SecondStages, TheBackgroundIsWhereMostCellsNearbyAreFlat) {
    const Canvas source = Canvas::grating(kRows, kCols, 60, 8).fill({40, 0, kCols, kRows}, 128);
    Canvas cells{kCellRows, kCellCols};
    Canvas pixels{kRows, kCols};
    EXPECT_EQ(orientationFieldWithQlt(source, {cells, pixels}), 12);
    EXPECT_EQ(pixels[40][20], 60);
    EXPECT_TRUE(isBackground(pixels[40][60]));
    EXPECT_TRUE(isBackground(pixels[2][2])) << "a corner has too few cells around it";
}

TEST(SecondStages, ClarityBecomesQuality) {
    for (const auto& [clarity, quality] :
         {std::pair{0, 1}, {12, 1}, {100, 10}, {196, 10}, {376, 30}, {5000, 100}}) {
        EXPECT_EQ(qualityFromClarity(clarity), quality) << clarity;
    }
}

TEST(SecondStages, TheModeLeansTowardsItsCommonerNeighbour) {
    // Bin k alone stands for 4k + 4, so bin 4 gives 20. A neighbour with a seventh of its count
    // moves that by one: 5 against 35 gives 21, 5 against 36 does not. Equal bins 3 and 4 meet
    // halfway, at 18. No counts at all give 36, the value of the last bin.
    const std::pair<std::array<uint8_t, 9>, int> cases[] = {{{0, 0, 0, 0, 49, 0, 0, 0, 0}, 20},
                                                            {{0, 0, 0, 0, 35, 5, 0, 0, 0}, 21},
                                                            {{0, 0, 0, 0, 36, 5, 0, 0, 0}, 20},
                                                            {{0, 0, 0, 20, 20, 0, 0, 0, 0}, 18},
                                                            {{20, 19, 0, 0, 0, 0, 0, 0, 0}, 6},
                                                            {{0, 0, 0, 0, 0, 0, 0, 10, 30}, 35},
                                                            {{}, 36}};
    for (const auto& [counts, mode] : cases) EXPECT_EQ(modeWithOffset(counts), mode);
}

TEST(SecondStages, OrientedSmoothingAgreesWithItsDefinition) {
    const Canvas source = Canvas::noise(kRows, kCols, 3).fill({20, 20, 50, 50}, 255);
    const Canvas cells = Canvas::noise(kCellRows, kCellCols, 4);
    const Canvas orientation = zoomed(cells, 0);
    const Canvas inCell = zoomed(Canvas{kCellRows, kCellCols, 1}, 0);
    const Canvas expected = Canvas::painted(kRows, kCols, [&](int y, int x) -> int {
        const SmoothingKernel& kernel = kSmoothingKernels[orientation[y][x] & 127];
        int sum = kernel.centreWeight * source[y][x];
        int weight = kernel.centreWeight;
        for (const KernelTap tap : kernel.taps()) {
            for (const int side : {-1, 1}) {
                if (!ConstImage{source}.contains(y + side * tap.dy, x + side * tap.dx)) continue;
                sum += tap.weight * source[y + side * tap.dy][x + side * tap.dx];
                weight += tap.weight;
            }
        }
        // Away from the edge the sum is divided by the full weight of 256. Within 7 pixels of it
        // taps may fall outside, so the weight really gathered is used, and pixels that belong to
        // no cell stay as they were.
        if (imgStd::RoiRect{7, 7, kCols - 7, kRows - 7}.contains(y, x)) return sum / 256;
        return inCell[y][x] && weight > 0 ? sum / weight : source[y][x];
    });

    // The stage overwrites its input while `expected` reads the source, so smoothing that picked
    // up its own earlier output would fail.
    Canvas result = source;
    ortSmooth(result, cells);
    EXPECT_TRUE(result == expected);
}

TEST(SecondStages, OrientedEnhancementAgreesWithItsDefinition) {
    const Canvas source = Canvas::noise(kRows, kCols, 5);
    const Canvas orientation = zoomed(Canvas::noise(kCellRows, kCellCols, 6), 128);
    const Canvas widths = zoomed(Canvas::noise(kCellRows, kCellCols, 7, 160), 0);
    const Canvas expected = Canvas::painted(kRows, kCols, [&](int y, int x) -> int {
        if (widths[y][x] == 0) return source[y][x];
        const int code = orientation[y][x] & 127;
        const int widthClass = (widths[y][x] >= 49) + (widths[y][x] >= 81) + (widths[y][x] >= 113);
        // 32512 is 127 * 256, so an area of one brightness comes out as 127. Taps weigh
        // differences from the pixel itself, which makes a tap outside the image count as no
        // difference.
        int sum = 32512;
        // Directions lie three codes apart, and the nearest is taken: 2, 3 and 4 give 1. Code 119
        // gives 40, which wraps to 0 because a half turn of 120 codes brings back the same line.
        for (const KernelTap tap : kEnhancingKernels[widthClass][code < 120 ? (code + 1) / 3 % 40 : 0]) {
            for (const int side : {-1, 1}) {
                if (!ConstImage{source}.contains(y + side * tap.dy, x + side * tap.dx)) continue;
                sum += tap.weight * (source[y + side * tap.dy][x + side * tap.dx] - source[y][x]);
            }
        }
        return std::clamp(sum, 0, 65535) / 256;
    });

    Canvas result = source;
    ortEnhance(result, orientation, widths);
    EXPECT_TRUE(result == expected);
}

TEST(SecondStages, BinarisationAgreesWithItsDefinition) {
    const Canvas source = Canvas::noise(kRows, kCols, 8).fill({20, 20, 50, 50}, 254);
    const Canvas widths = Canvas::noise(kRows, kCols, 9, 150);
    const Canvas expected = Canvas::painted(kRows, kCols, [&](int y, int x) {
        const int radius = widths[y][x] < 72 ? 3 : widths[y][x] < 120 ? 5 : 7;
        // Both sides are scaled by 1000 so that a mean of 100.5 still makes a pixel of 100 dark. A
        // pixel equal to its mean becomes white, as inside the flat patch.
        return widths[y][x] != 0 && 1000 * source[y][x] < meanWithin(source, y, x, radius, 1000) ? 0 : 255;
    });

    Canvas result = source;
    Binarization(result, widths);
    EXPECT_TRUE(result == expected);
}

TEST(SecondStages, HolesBelow30PixelsAreFilled) {
    const Canvas large = Canvas{kRows, kCols}.fill({5, 5, 11, 10}, 255);
    Canvas binary = large;
    binary.fill({5, 20, 34, 21}, 255);                               // 29 pixels
    // Were corners enough to join them, they would form one hole of 40 and stay.
    binary.fill({40, 40, 45, 44}, 255).fill({45, 44, 50, 48}, 255);  // two of 20 that meet at a corner
    deleteSmallHole(binary);
    EXPECT_TRUE(binary == large);
}

TEST(SecondStages, PeelingLeavesTheMiddleOfARidgeAndStopsAfterSixRounds) {
    Canvas binary{kRows, kCols, 255};
    // Each round takes one pixel from either side. The ridge 5 high shrinks to row 12, while the
    // one 20 high still has 20 - 2 * 6 = 8 rows, 36 to 43. The single pixel must not vanish.
    binary.fill({5, 10, 80, 15}, 0).fill({5, 30, 80, 50}, 0).fill({40, 60, 41, 61}, 0);
    Skeleton(binary, Canvas{kRows, kCols});
    const Canvas column =
        Canvas{kRows, 1, 255}.fill({0, 12, 1, 13}, 0).fill({0, 36, 1, 44}, 0).fill({0, 60, 1, 61}, 0);
    EXPECT_TRUE(binary.window({40, 0}, kRows, 1) == column);
}

}  // namespace
}  // namespace tevKNL
