/*
 * Compares the orientation estimators with a slow reference written straight from the arithmetic.
 * The reference takes grey changes in four directions at each pixel, sums them over a window or
 * over neighbouring blocks, and turns the four sums into an orientation and an uncertainty.
 * Generated images and masks drive both sides, and the results must agree exactly, so the order of
 * the integer divisions in the reference matters as much as the formulas. Orientations count 120
 * units to the half turn, with 0 along x.
 */
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "primary_engine/extraction/stages/block_orientation.h"
#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/pixel_orientation.h"

namespace primary {
namespace {

struct Flow {
    int orientation;
    int uncertainty;
};

/// The four-direction estimator as plainly as it can be put. `mx` at most `contrastFloor` is fully uncertain.
Flow plainEstimate(int64_t a0, int64_t a1, int64_t a2, int64_t a3, int64_t contrastFloor) {
    // Grey changes least along a ridge, so the orientation lies between the two neighbouring
    // directions with the smallest sum. The directions are 30 units apart, `centre` is the middle
    // of the pair, l and u are its members, and p and n the directions before and after it. The
    // comparisons are strict, so a tie keeps the pair tested earlier.
    const int64_t mx = std::max({a0, a1, a2, a3});
    int centre = 45;
    int64_t pairSum = a1 + a2;
    int64_t p = a0, l = a1, u = a2, n = a3;
    if (a2 + a3 < pairSum) {
        centre = 75, pairSum = a2 + a3;
        p = a1, l = a2, u = a3, n = a0;
    }
    if (a0 + a3 < pairSum) {
        centre = 105, pairSum = a0 + a3;
        p = a2, l = a3, u = a0, n = a1;
    }
    if (a0 + a1 < pairSum) {
        centre = 15;
        p = a3, l = a0, u = a1, n = a2;
    }
    // Never positive, and zero only when all four values are equal, as on a flat area.
    const int64_t den = p + l + u + n - 4 * mx;
    if (den == 0) return {kNoOrientation, kFullUncertainty};
    // Because the smallest pair was chosen, p is at least u and n at least l, which keeps delta
    // within 15 either way. Values 0, 100, 200, 100 select centre 105 with p = 200, l = 100, u = 0
    // and n = 100; delta is -400 * 15 / -400 = 15, and 120 wraps to 0, along x.
    const auto delta = static_cast<int>(((n - p) * 3 - l + u) * 15 / den);
    const int orientation = (centre + delta) % 120;
    const int64_t m = std::min(l, u);
    // The direction at a right angle to the smaller member of the pair.
    const int64_t o = u < l ? p : n;
    // Estimates how far the true extremes lie beyond the sampled ones. It is 0 when delta is 15,
    // where the orientation falls on a sampled direction, and grows towards the middle of the
    // pair.
    const int64_t c = (15 - std::abs(delta)) * (o - m) / 30;
    const int64_t s = c + o;
    // The ratio of the least to the greatest change, from 0 for clean ridges to 255. The sum is
    // zero only when both m and o are, and that counts as fully uncertain.
    int uncertainty = s == 0 ? 255 : static_cast<int>((c > m ? 0 : m - c) * 255 / s);
    // Low contrast changes only the uncertainty; the orientation is still returned.
    if (mx <= contrastFloor) uncertainty = kFullUncertainty;
    return {orientation, uncertainty};
}

using Terms = std::array<int64_t, 4>;

/// The four terms of a pixel that is not on the image's edge, from absolute or squared differences.
Terms termsAt(const RowImage& grey, int x, int y, bool squared) {
    // Edge pixels lack a neighbour on one side and add nothing to any sum.
    if (x < 1 || y < 1 || x > grey.width() - 2 || y > grey.height() - 2) return {};
    const auto change = [&](int dx, int dy) {
        const int p = grey[y][x];
        const int before = p - grey[y - dy][x - dx];
        const int after = p - grey[y + dy][x + dx];
        return squared ? int64_t{before} * before + after * after
                       : int64_t{std::abs(before) + std::abs(after)};
    };
    return {change(1, 0), change(1, 1), change(0, 1), change(-1, 1)};
}

Terms windowSum(const RowImage& grey, int x, int y, int radius, bool squared) {
    Terms sum{};
    for (int v = std::max(y - radius, 0); v <= std::min(y + radius, grey.height() - 1); ++v) {
        for (int u = std::max(x - radius, 0); u <= std::min(x + radius, grey.width() - 1); ++u) {
            const Terms terms = termsAt(grey, u, v, squared);
            for (int k = 0; k < 4; ++k) sum[k] += terms[k];
        }
    }
    return sum;
}

Flow plainPixelFlow(const RowImage& grey, int x, int y, int radius, bool squared, int contrastMin) {
    const Terms s = windowSum(grey, x, y, radius, squared);
    // Counts the full window even where the image cuts it off. The factor 2 is there because each
    // term adds two differences: radius 1 and a minimum of 19 give 9 * 19 * 2 = 342.
    const int64_t floor = int64_t{2 * radius + 1} * (2 * radius + 1) * contrastMin * 2;
    if (squared) return plainEstimate(s[0], s[1] / 2, s[2], s[3] / 2, 0);
    // Diagonal neighbours are the square root of 2 further away, so absolute differences are
    // scaled by 0.71 and squared ones, above, by a half.
    return plainEstimate(s[0], s[1] * 71 / 100, s[2], s[3] * 71 / 100, floor);
}

/// Noise, straight ridges of some orientation, flat areas and hard edges, each in a part of the image.
RowImage testImage(int width, int height, unsigned seed) {
    std::mt19937 random{seed};
    RowImage image{width, height};
    // Taking remainders of the generator's raw numbers keeps the images the same with every
    // standard library, which its distributions would not.
    const double angle = static_cast<double>(random() % 120) * std::numbers::pi / 120;
    const double period = 4 + static_cast<double>(random() % 80) / 10;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double across = y * std::cos(angle) - x * std::sin(angle);
            const int ridge = static_cast<int>(128 + 120 * std::sin(2 * std::numbers::pi * across / period));
            const int part = (x * 4 / width + y * 3 / height + static_cast<int>(seed)) % 4;
            // Four by three tiles; the seed shifts which tile gets which kind of content.
            const int noisy = ridge + static_cast<int>(random() % 40) - 20;
            const int values[] = {noisy, static_cast<int>(random() % 256), 90, (x + y) % 2 == 0 ? 0 : 255};
            // The noisy ridge can reach from -12 to 267.
            image[y][x] = static_cast<uint8_t>(std::clamp(values[part], 0, 255));
        }
    }
    return image;
}

RowImage randomMask(int width, int height, unsigned seed) {
    std::mt19937 random{seed};
    RowImage field{width, height};
    for (uint8_t& cell : field.pixels()) cell = random() % 3 == 0 ? kBackgroundBit : 0;
    return field;
}

TEST(PixelOrientation, EqualsThePlainEstimatorForEveryWindowAndVariant) {
    // The largest windows cover the whole of each image, and the 3 x 3 image has a single pixel
    // that is not on the edge.
    const int radii[] = {1, 2, 5, 12, 20, 70};
    unsigned seed = 0;
    for (const int radius : radii) {
        for (const auto& [width, height] : {std::pair{37, 29}, {9, 50}, {3, 3}}) {
            ++seed;
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", " << width << " x " << height);
            const RowImage grey = testImage(width, height, seed);
            const RowImage mask = randomMask(width, height, seed);
            const uint8_t contrastMin = seed % 2 == 0 ? 19 : 3;

            // The grey image is overwritten with the uncertainty, so each call gets its own copy.
            // The field keeps its background bits and gains the orientation, so it starts from the
            // mask.
            RowImage uncertainty = grey;
            RowImage field = mask;
            pixelOrientation(uncertainty, field, radius, contrastMin);
            RowImage onlyUncertainty = grey;
            pixelUncertainty(onlyUncertainty, radius, contrastMin);
            EXPECT_EQ(onlyUncertainty, uncertainty);
            RowImage absolute = mask;
            pixelOrientationOnly(grey, absolute, radius, false);
            EXPECT_EQ(absolute, field);
            RowImage squared = mask;
            pixelOrientationOnly(grey, squared, radius, true);

            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Flow plain = plainPixelFlow(grey, x, y, radius, false, contrastMin);
                    ASSERT_EQ(orientationOf(field[y][x]), plain.orientation) << x << ' ' << y;
                    ASSERT_EQ(uncertainty[y][x], plain.uncertainty) << x << ' ' << y;
                    ASSERT_EQ(isBackground(field[y][x]), isBackground(mask[y][x])) << x << ' ' << y;
                    ASSERT_EQ(squared[y][x],
                              fieldCell(static_cast<uint8_t>(
                                            plainPixelFlow(grey, x, y, radius, true, 0).orientation),
                                        mask[y][x]))
                        << x << ' ' << y;
                }
            }
        }
    }
}

TEST(PixelOrientation, SquaredDifferencesOfAHardGratingOutgrow32Bits) {
    // Rows alternate 0 and 255, so the ridges run along x. The sums of squares reach 81 million.
    RowImage grey{60, 60};
    for (int y = 0; y < grey.height(); y += 2) std::fill_n(grey[y], grey.width(), 255);
    RowImage field{60, 60};
    pixelOrientationOnly(grey, field, 12, true);
    // From 13 to 46 the window of radius 12 stays within pixels 1 to 58 and takes in no edge
    // pixel. The four sums are about 0, 40.6, 81.3 and 40.6 million, and the estimator's numerator
    // reaches 162.6 million * 15 = 2.4 billion, past a signed 32-bit integer.
    for (int y = 13; y < 47; ++y) {
        for (int x = 13; x < 47; ++x) ASSERT_EQ(field[y][x], 0) << x << ' ' << y;
    }
    RowImage columns{60, 60};
    for (int y = 0; y < columns.height(); ++y) {
        for (int x = 0; x < columns.width(); x += 2) columns[y][x] = 255;
    }
    pixelOrientationOnly(columns, field, 12, true);
    EXPECT_EQ(field[30][30], 60);
}

TEST(BlockOrientation, EqualsThePlainEstimatorOverEachBlockAndItsNeighbours) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // Neither size is a multiple of 16; the strip left over at the right and bottom belongs to
        // no block.
        const int width = 16 * 7 + static_cast<int>(seed) * 3;
        const int height = 16 * 5 + static_cast<int>(seed);
        const RowImage grey = testImage(width, height, seed);
        const uint8_t contrastMin = seed % 2 == 0 ? 17 : 2;
        const BlockMaps maps = blockOrientation(grey, contrastMin);
        ASSERT_EQ(maps.orientation.width(), width / 16);
        ASSERT_EQ(maps.orientation.height(), height / 16);

        for (int row = 0; row < height / 16; ++row) {
            for (int col = 0; col < width / 16; ++col) {
                Terms sum{};
                int blocks = 0;
                for (int by = std::max(row - 1, 0); by <= std::min(row + 1, height / 16 - 1); ++by) {
                    for (int bx = std::max(col - 1, 0); bx <= std::min(col + 1, width / 16 - 1); ++bx) {
                        // Comes to 4 in a corner, 6 along an edge and 9 inside, so dividing by it
                        // makes blocks at the rim comparable with the others.
                        ++blocks;
                        for (int y = by * 16; y < by * 16 + 16; ++y) {
                            for (int x = bx * 16; x < bx * 16 + 16; ++x) {
                                const Terms terms = termsAt(grey, x, y, false);
                                for (int k = 0; k < 4; ++k) sum[k] += terms[k];
                            }
                        }
                    }
                }
                // The diagonal scale and the block count go into one division, since two would
                // truncate twice and could differ by one. The floor of 512 is two differences for
                // each of a block's 256 pixels.
                const Flow plain =
                    plainEstimate(sum[0] / blocks, sum[1] * 71 / (100 * blocks), sum[2] / blocks,
                                  sum[3] * 71 / (100 * blocks), 512 * contrastMin);
                ASSERT_EQ(maps.orientation[row][col], plain.orientation) << col << ' ' << row;
                ASSERT_EQ(maps.uncertainty[row][col], plain.uncertainty) << col << ' ' << row;
            }
        }
    }
}

}  // namespace
}  // namespace primary
