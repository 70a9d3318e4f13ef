/*
 * Checks the precomputed kernel tables in two ways: a few rows are compared with literal values,
 * and a loop then holds every direction to a rule that the filters rely on. A tap is stored for
 * one side only and applied on both, which is why the sums count its weight twice.
 */
#include "second_engine/extraction/stages/kernels.h"

#include <vector>

#include <gmock/gmock.h>

namespace tevKNL {
namespace {

using Taps = std::vector<KernelTap>;

TEST(SecondKernels, SmoothingKernelsHaveTheirKnownRowsAndKeepTheBrightness) {
    // As the line slants, a tap of 21 is split between two pixels: at code 1 the fourth becomes 19
    // + 2 and the fifth 18 + 3. Codes 1 and 119, like 30 and 90, mirror each other.
    const std::pair<int, Taps> known[] = {
        {0, {{0, 1, 21}, {0, 2, 21}, {0, 3, 21}, {0, 4, 21}, {0, 5, 21}}},
        {1, {{0, 1, 21}, {0, 2, 21}, {0, 3, 21}, {0, 4, 19}, {0, 5, 18}, {1, 4, 2}, {1, 5, 3}}},
        {5, {{0, 1, 21}, {0, 2, 21}, {0, 3, 13}, {0, 4, 10}, {1, 3, 8}, {1, 4, 11}, {1, 5, 21}}},
        {30, {{1, 1, 31}, {2, 2, 31}, {3, 3, 19}, {3, 4, 8}, {4, 3, 8}, {4, 4, 7}}},
        {60, {{1, 0, 21}, {2, 0, 21}, {3, 0, 21}, {4, 0, 21}, {5, 0, 21}}},
        {90, {{1, -1, 31}, {2, -2, 31}, {3, -3, 19}, {3, -4, 8}, {4, -3, 8}, {4, -4, 7}}},
        {119, {{0, -1, 21}, {0, -2, 21}, {0, -3, 21}, {0, -4, 19}, {0, -5, 18}, {1, -4, 2}, {1, -5, 3}}},
    };
    for (const auto& [code, taps] : known) {
        const auto found = kSmoothingKernels[code].taps();
        EXPECT_THAT(Taps(found.begin(), found.end()), testing::UnorderedElementsAreArray(taps)) << code;
    }
    for (int code = 0; code < 120; ++code) {
        int sum = kSmoothingKernels[code].centreWeight;
        for (const KernelTap tap : kSmoothingKernels[code].taps()) {
            sum += 2 * tap.weight;
            EXPECT_LE(std::max(std::abs(tap.dy), std::abs(tap.dx)), SmoothingKernel::kReach);
        }
        // Code 0 has taps of 105 in all, so its centre must weigh 256 - 210 = 46.
        EXPECT_EQ(sum, 256) << code;
    }
}

TEST(SecondKernels, SamplingLinesAreTheLibrarysLinesAcrossTheRidge) {
    for (int code = 0; code < 120; ++code) {
        const SamplingLine& line = kSamplingLines[code];
        const int across = (code + 180) % 240;
        EXPECT_TRUE(std::equal(line.dx.begin(), line.dx.end(), imgStd::lineDxTable[across].begin())) << code;
        EXPECT_TRUE(std::equal(line.dy.begin(), line.dy.end(), imgStd::lineDyTable[across].begin())) << code;
    }
    // 128 stands for one pixel: the diagonal, code 30, has 128 times root 2, or 181.
    for (const auto& [code, length] :
         {std::pair{4, 128}, {5, 130}, {18, 143}, {19, 148}, {30, 181}, {91, 174}}) {
        EXPECT_EQ(kSamplingLines[code].stepLength, length) << code;
    }
}

TEST(SecondKernels, EnhancingKernelsHaveTheirKnownRowsAndIgnoreTheBrightness) {
    const std::tuple<int, int, EnhancingKernel> known[] = {
        {0, 0, {{{0, 1, 176}, {-1, 0, 0}, {-2, 0, -137}, {-3, 0, -147}, {-4, 0, -20}}}},
        {0, 10, {{{1, 1, 176}, {-1, 1, -16}, {-2, 2, -288}, {-3, 3, 0}, {-4, 4, 0}}}},
        {0, 20, {{{1, 0, 176}, {0, 1, 0}, {0, 2, -137}, {0, 3, -147}, {0, 4, -20}}}},
        {1, 0, {{{0, 1, 176}, {-2, 0, -37}, {-3, 0, -141}, {-4, 0, -103}, {-5, 0, -23}}}},
        {2, 0, {{{0, 1, 176}, {-2, 0, 0}, {-3, 0, -123}, {-4, 0, -124}, {-5, 0, -57}}}},
        {3, 0, {{{0, 1, 175}, {-2, 0, 0}, {-3, 0, -88}, {-4, 0, -126}, {-5, 0, -89}}}},
        {3, 10, {{{1, 1, 175}, {-2, 2, -89}, {-3, 3, -152}, {-4, 4, -62}, {-5, 5, 0}}}},
    };
    for (const auto& [width, direction, kernel] : known) {
        EXPECT_EQ(kEnhancingKernels[width][direction], kernel) << width << ", " << direction;
    }
    for (const auto& kernels : kEnhancingKernels) {
        for (const EnhancingKernel& kernel : kernels) {
            int sum = 0;
            for (const KernelTap tap : kernel) sum += 2 * tap.weight;
            // Enhancement weighs differences from the centre, so taps adding up to -256 give the
            // centre +256. The total is 0, and brightness common to all pixels cancels out.
            EXPECT_EQ(sum, -256);
        }
    }
}

}  // namespace
}  // namespace tevKNL
