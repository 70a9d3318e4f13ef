/*
 * Checks the window-based image filters against slow reference versions that walk each window
 * pixel by pixel. The inputs come from generators with fixed seeds, so a failure repeats on the
 * next run. The references go through `forWindow`, which cuts windows at the image border, and
 * `drawn` turns them into whole expected images. The comparisons are exact, so rounding and strict
 * or loose inequalities are part of what is tested. Many filters work in place, so the source
 * image is kept in a separate constant for the reference to read.
 */
#include <queue>
#include <random>

#include <gtest/gtest.h>

#include "primary_engine/extraction/stages/binarization.h"
#include "primary_engine/extraction/stages/foreground_mask.h"
#include "primary_engine/extraction/stages/grey_filters.h"
#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/ridge_density.h"
#include "tests/primary_engine/extraction/small_image/drawing.h"

namespace primary {
namespace {

using small_image::drawn;

RowImage randomImage(int width, int height, std::mt19937& random) {
    RowImage image{width, height};
    // Random values in blotches, so that windows differ from one another.
    const int shift = static_cast<int>(random() % 200);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At most 55 + 199 = 254, so the cast to a byte loses nothing. The shift applies to
            // alternate blocks of 4 x 3 pixels, like a chessboard.
            const int value = static_cast<int>(random() % 56) + ((x / 4 + y / 3) % 2 == 0 ? shift : 0);
            image[y][x] = static_cast<uint8_t>(value);
        }
    }
    return image;
}

RowImage randomBinary(int width, int height, std::mt19937& random) {
    RowImage image{width, height};
    for (uint8_t& pixel : image.pixels()) pixel = random() % 2 == 0 ? kRidge : kValley;
    return image;
}

/// Calls `visit(u, v)` for each pixel of the window of radius `r` around (x, y) that lies in `image`.
template <typename Visit>
void forWindow(const RowImage& image, int x, int y, int r, Visit visit) {
    // Clamping both ends keeps the indices inside the image and makes border windows smaller.
    // Callers that need a mean have to count the visits rather than assume (2r + 1) squared.
    for (int v = std::max(y - r, 0); v <= std::min(y + r, image.height() - 1); ++v) {
        for (int u = std::max(x - r, 0); u <= std::min(x + r, image.width() - 1); ++u) visit(u, v);
    }
}

int windowMean(const RowImage& image, int x, int y, int r) {
    int sum = 0;
    int count = 0;
    forWindow(image, x, y, r, [&](int u, int v) {
        sum += image[v][u];
        ++count;
    });
    // For (x, y) inside the image the window holds at least that pixel, so `count` is not zero.
    // The division truncates, and the filters must truncate alike.
    return sum / count;
}

// Radius 0 is a window of one pixel. Radius 40 covers the whole of the largest image from any of
// its pixels, so all four borders cut the window at once.
constexpr int kRadii[] = {0, 1, 2, 3, 7, 16, 40};
// Images one or two pixels wide or high have no interior, which tests the border handling alone.
constexpr std::pair<int, int> kSizes[] = {{23, 17}, {1, 9}, {8, 1}, {2, 2}, {40, 31}};

TEST(WindowFilters, EqualTheirPlainDefinitionsForAnyRadiusAndSize) {
    std::mt19937 random{1};
    for (const auto& [width, height] : kSizes) {
        for (const int r : kRadii) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << ", radius " << r);
            const RowImage grey = randomImage(width, height, random);
            const auto mean = [&](int x, int y, int radius) { return windowMean(grey, x, y, radius); };

            RowImage image = grey;
            boxMean(image, r);
            EXPECT_EQ(image, drawn(width, height, [&](int x, int y) { return mean(x, y, r); }));

            image = grey;
            binarizeLocalMean(image, r);
            // The comparison is strict, so a pixel equal to its mean becomes 255. At radius 0 the
            // mean is the pixel itself and the whole result is 255.
            EXPECT_EQ(image, drawn(width, height,
                                   [&](int x, int y) { return grey[y][x] < mean(x, y, r) ? 0 : 255; }));

            // The second radius exceeds the first by 0 to 3, so the two windows may also be the
            // same.
            const int large = r + static_cast<int>(random() % 4);
            RowImage out{width, height};
            binarizeTwoWindow(grey, out, r, large);
            EXPECT_EQ(out, drawn(width, height, [&](int x, int y) {
                          // Three truncations take place: one in each mean and one in their
                          // average. Means of 100 and 103 give 203 / 2 = 101, so a pixel of 100
                          // becomes 0 and one of 101 becomes 255.
                          return grey[y][x] < (mean(x, y, r) + mean(x, y, large)) / 2 ? 0 : 255;
                      }));

            const RowImage density = randomImage(width, height, random);
            const DensityWindows windows{
                .high = 150, .low = 90, .smallRadius = r, .middleRadius = large, .largeRadius = large + 2};
            image = grey;
            binarizeByDensity(image, density, windows);
            EXPECT_EQ(image, drawn(width, height, [&](int x, int y) {
                          const int d = density[y][x];
                          // Both limits belong to the denser band: 150 takes the small window, 149
                          // and 90 the middle one, and 89 the large one.
                          const int radius = d >= 150 ? r : d >= 90 ? large : large + 2;
                          return grey[y][x] < mean(x, y, radius) ? 0 : 255;
                      }));

            RowImage target = grey;
            boxMean(target, 4);
            // `contrastStretch` takes the local means in `target` and writes its result over them,
            // so the reference needs this copy. The means use radius 4 whatever the radius of the
            // deviation window.
            const RowImage means = target;
            contrastStretch(grey, target, r);
            EXPECT_EQ(target, drawn(width, height, [&](int x, int y) {
                          int deviation = 0;
                          int count = 0;
                          forWindow(grey, x, y, r, [&](int u, int v) {
                              // Each neighbour is compared with its own local mean, not with the
                              // mean at the centre.
                              deviation += std::abs(means[v][u] - grey[v][u]);
                              ++count;
                          });
                          const int d = deviation / count;
                          const int m = means[y][x];
                          const int p = grey[y][x];
                          const int lo = d > m ? 0 : m - d;
                          const int hi = m + d > 255 ? 255 : m + d;
                          // This happens when the deviation is 0. Without this case the last line
                          // would force the pixel to 0 or 255 instead of leaving it as it was.
                          if (hi == lo) return p;
                          // With m = 100 and d = 20 the range is 80 to 120, and a pixel of 90
                          // becomes 10 * 255 / 40 = 63.
                          return p <= lo ? 0 : p >= hi ? 255 : (p - lo) * 255 / (hi - lo);
                      }));
        }
    }
}

TEST(WindowFilters, TheRidgeDensityAndTheMaskEqualTheirPlainDefinitions) {
    std::mt19937 random{2};
    for (const auto& [width, height] : kSizes) {
        for (const int r : kRadii) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << ", radius " << r);
            const RowImage binary = randomBinary(width, height, random);
            RowImage field{width, height};
            for (uint8_t& cell : field.pixels()) {
                // About a quarter of the cells are background. The orientations run to 127, so
                // values from 120 on, which get no reduction below, occur too.
                cell = static_cast<uint8_t>((random() % 4 == 0 ? kBackgroundBit : 0) | random() % 128);
            }
            const auto inner = [&](int u, int v) {
                // The outermost frame of pixels is left out, as its 3 x 3 windows are cut. In an
                // image one or two pixels wide or high nothing is left to count.
                return u >= 1 && v >= 1 && u <= width - 2 && v <= height - 2;
            };
            const auto sum3x3 = [&](int u, int v) {
                int sum = 0;
                forWindow(binary, u, v, 1, [&](int a, int b) { sum += binary[b][a]; });
                return sum;
            };
            RowImage density = binary;
            ridgeDensityMap(density, field, r);
            EXPECT_EQ(density, drawn(width, height, [&](int x, int y) {
                          int foreground = 0;
                          int edges = 0;
                          forWindow(binary, x, y, r, [&](int u, int v) {
                              if (!inner(u, v) || isBackground(field[v][u])) return;
                              ++foreground;
                              // With pixels of 0 and 255, a uniform neighbourhood sums to 0 or
                              // 2295 and falls outside the limits. A single differing pixel gives
                              // 255 or 2040 and counts as an edge.
                              edges += sum3x3(u, v) >= 9 && sum3x3(u, v) <= 2286 ? 1 : 0;
                          });
                          if (foreground == 0) return 0;
                          const int o = orientationOf(field[y][x]);
                          // The distance to the nearest multiple of 60, from 0 to 30, which
                          // matches the 31 factors. Orientations 70 and 110 both fold to 10 and
                          // take the factor 95.
                          const int folded = std::min(o % 60, 60 - o % 60);
                          constexpr int kFactors[] = {100, 100, 100, 99, 99, 99, 98, 97, 96, 95, 95,
                                                      93,  92,  91,  90, 89, 88, 87, 86, 85, 84, 83,
                                                      82,  81,  80,  79, 79, 79, 78, 78, 78};
                          const int factor = o < 120 ? kFactors[folded] : 100;
                          // The order of the divisions matters. Ten edges in 20 foreground pixels
                          // give 127, and the factor 95 makes that 120.
                          return edges * 255 / foreground * factor / 100;
                      }));

            const RowImage uncertainty = randomImage(width, height, random);
            const uint8_t limit = 100;
            FtrSingularPoints points;
            points.addSingularPoint(width / 2, height / 3, 0, 1);
            RowImage masked = field;
            // The background bits are cleared first, so that those found afterwards were set by
            // `foregroundMask`.
            for (uint8_t& cell : masked.pixels()) cell = orientationOf(cell);
            const RowImage orientations = masked;
            const int mean = foregroundMask(masked, uncertainty, points, r, limit);
            int64_t sum = 0;
            int count = 0;
            const RowImage expected = drawn(width, height, [&](int x, int y) {
                int reliable = 0;
                forWindow(uncertainty, x, y, r,
                          [&](int u, int v) { reliable += uncertainty[v][u] < limit ? 1 : 0; });
                const int dx = x - points.sgX[0];
                const int dy = y - points.sgY[0];
                // More than half of the uncut window must be reliable, even at the border. At
                // radius 1 that means 5 pixels, while a corner has 4 at most, so it becomes
                // background unless it is less than 16 pixels from the singular point.
                if (reliable <= (2 * r + 1) * (2 * r + 1) / 2 && dx * dx + dy * dy >= 256)
                    return orientations[y][x] | kBackgroundBit;
                // The reference also gathers the mean uncertainty of the pixels that stay
                // foreground, which `foregroundMask` returns.
                sum += uncertainty[y][x];
                ++count;
                return int{orientations[y][x]};
            });
            EXPECT_EQ(masked, expected);
            EXPECT_EQ(mean, count > 0 ? static_cast<int>(sum / count) : 255);
        }
    }
}

TEST(WindowFilters, MaskCorrectionsEqualTheirPlainDefinitions) {
    std::mt19937 random{3};
    for (const auto& [width, height] : kSizes) {
        for (int round = 0; round < 6; ++round) {
            RowImage field{width, height};
            for (uint8_t& cell : field.pixels()) {
                // The share of background grows from a half in the first round to six sevenths in
                // the last.
                const bool background = random() % (round + 2) != 0;
                cell = static_cast<uint8_t>((background ? kBackgroundBit : 0) | random() % 128);
            }

            RowImage grown = field;
            dilateForeground(grown);
            EXPECT_EQ(grown, drawn(width, height, [&](int x, int y) {
                          bool anyForeground = false;
                          forWindow(field, x, y, 5,
                                    [&](int u, int v) { anyForeground |= !isBackground(field[v][u]); });
                          return orientationOf(field[y][x]) | (anyForeground ? 0 : kBackgroundBit);
                      }));

            // The background that a 4-connected walk reaches from the frame.
            RowImage outside{width, height};
            std::queue<Point> frontier;
            const auto reach = [&](Point p) {
                // The bounds test comes first because steps may leave the image. Pixels are marked
                // when they are queued, so none is queued twice and the walk ends.
                if (!field.contains(p) || !isBackground(field[p]) || outside[p] != 0) return;
                outside[p] = 1;
                frontier.push(p);
            };
            for (int x = 0; x < width; ++x) reach({x, 0}), reach({x, height - 1});
            for (int y = 0; y < height; ++y) reach({0, y}), reach({width - 1, y});
            // `reach` adds at the back of the queue, so the pop after the loop body still removes
            // the pixel just handled.
            for (; !frontier.empty(); frontier.pop()) {
                const Point p = frontier.front();
                for (const Point step : {Point{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) reach(p + step);
            }
            RowImage filled = field;
            fillBackgroundHoles(filled);
            EXPECT_EQ(filled, drawn(width, height, [&](int x, int y) {
                          // Background the walk did not reach becomes foreground and keeps its
                          // orientation.
                          return orientationOf(field[y][x]) | (outside[y][x] != 0 ? kBackgroundBit : 0);
                      }));
        }
    }

    // A ring of background around a disc of foreground, with a hole of background in the disc.
    RowImage field = drawn(40, 40, [](int x, int y) {
        const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
        // The hole lies within 4 pixels of the centre, and the outer background starts beyond 15.
        // The foreground between them keeps the walk from reaching the hole.
        return d < 16 || d > 225 ? kBackgroundBit | 5 : 5;
    });
    fillBackgroundHoles(field);
    EXPECT_EQ(field[20][20], 5);
    EXPECT_EQ(field[0][0], kBackgroundBit | 5);
}

TEST(WindowFilters, MeansAndTheMajorityVoteKeepToTheImage) {
    std::mt19937 random{4};
    for (const auto& [width, height] : kSizes) {
        const RowImage grey = randomImage(width, height, random);
        RowImage image = grey;
        mean3x3(image);
        EXPECT_EQ(image, drawn(width, height, [&](int x, int y) { return windowMean(grey, x, y, 1); }));

        const RowImage binary = randomBinary(width, height, random);
        image = binary;
        majority3x3(image);
        EXPECT_EQ(image, drawn(width, height, [&](int x, int y) {
                      // The frame is 255 whatever its neighbours hold, so images up to two pixels
                      // wide or high come out entirely 255.
                      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 255;
                      int sum = 0;
                      forWindow(binary, x, y, 1, [&](int u, int v) { sum += binary[v][u]; });
                      // With pixels of 0 and 255, four bright ones sum to 1020 and give 0, and
                      // five sum to 1275 and give 255.
                      return sum < 1152 ? 0 : 255;
                  }));
    }

    RowImage all{400, 500};
    // The result may exceed 100, so callers cannot treat it as bounded. One more column brings it
    // down to 19860200 / 200500 = 99.
    EXPECT_EQ(foregroundPercent(all), 215);
    EXPECT_EQ(foregroundPercent(RowImage{401, 500}), 398 * 499 * 100 / (401 * 500));
    EXPECT_EQ(foregroundPercent(RowImage{40, 2}), 0);
}

}  // namespace
}  // namespace primary
