/*
 * Checks Gaussian kernels and smoothing, edge direction and magnitude, the thinning of edges, and
 * the softening of block borders. The kernel functions leave their taps in one shared buffer, so
 * sharedKernel copies what the latest call built and must run before another kernel is made.
 * Expected images come from a direct convolution, a slope of known direction, or small drawings
 * and grey lines worked by hand.
 */
#include <cmath>
#include <numbers>
#include <numeric>

#include "image_library/deblock.h"
#include "image_library/fixed_math.h"
#include "image_library/gauss_kernel.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

std::vector<int> sharedKernel(int taps) { return {g_pGaussKernel, g_pGaussKernel + taps}; }

TEST(GaussKernel, IsBuiltInASharedBufferThatCanGrow) {
    CImgProc::MakeGaussKernel(9, 0);
    EXPECT_EQ(sharedKernel(9), (std::vector{1, 3, 7, 13, 15, 13, 7, 3, 1}));
    for (const int taps : {1, 4, 41})
        EXPECT_THAT([&] { CImgProc::MakeGaussKernelFixed(taps, 0); }, IsRejected());
    EXPECT_THAT([] { CImgProc::MakeGaussKernel(41, 0.5F); }, IsRejected()) << "the end taps vanish";
    // The rejected calls above must leave the centre of the nine-tap kernel in place.
    EXPECT_EQ(g_pGaussKernel[4], 15);

    CImgProc::MakeGaussKernel(35, 0);
    CImgProc::MakeGaussKernel(39, 0);
    CImgProc::MakeGaussKernelFixed(39, 19);
    EXPECT_EQ(sharedKernel(39), std::vector(39, 1));
    CImgProc::MakeGaussKernelFixed(11, 2);
    EXPECT_EQ(sharedKernel(11), (std::vector{1, 3, 7, 13, 20, 22, 20, 13, 7, 3, 1}));
}

TEST(GaussSmooth, AgreesWithATwoDimensionalConvolution) {
    Random random;
    for (int trial = 0; trial < 200; ++trial) {
        const CImgProc imgProc = random.geometry(40);
        const RoiRect roi = imgProc.GetROI();
        const int reach = random.between(1, 6);
        const int taps = 2 * reach + 1;
        const float sigma = trial % 2 == 0 ? 0 : 1.2F;
        const Grey src = random.grey(imgProc);
        Grey dst(src.rows, src.cols, 7);
        if (std::min(roi.width(), roi.height()) < taps) {
            ASSERT_THAT([&] { imgProc.GaussSmooth(src, dst, taps, sigma); }, IsRejected());
            continue;
        }
        imgProc.GaussSmooth(src, dst, taps, sigma);

        const std::vector<int> kernel = sharedKernel(taps);
        const int64_t weight = std::accumulate(kernel.begin(), kernel.end(), 0);
        ASSERT_EQ(dst, greyOf(src.rows, src.cols, [&](int y, int x) -> int64_t {
                      if (!roi.contains(y, x)) return 7;
                      int64_t sum = 0;
                      forEachPosition({-reach, -reach, reach + 1, reach + 1}, [&](int dy, int dx) {
                          // Rows mirror at both borders without repeating the edge: in a region 5
                          // high, offset -1 reads 1 and offset 5 reads 3.
                          const int row =
                              roi.bottom - 1 - std::abs(roi.height() - 1 - std::abs(y + dy - roi.top));
                          // Columns follow another rule: where the kernel crosses a side border,
                          // its whole outer half is folded inwards. With reach 2 at the second
                          // column, dx = -1 reads the pixel to the right although the left one
                          // exists. The region is at least taps wide, so both borders are never
                          // crossed at once.
                          const int col =
                              x + (x - reach < roi.left ? std::abs(dx)
                                                        : (x + reach >= roi.right ? -std::abs(dx) : dx));
                          sum += int64_t{kernel[reach + dy]} * kernel[reach + dx] * src[row][col];
                      });
                      return sum / (weight * weight);
                  }));
    }
}

TEST(GaussDownSample, PacksItsResultIntoTheRegionsCorner) {
    CImgProc imgProc;
    imgProc.InitWithROI(8, 9, {1, 2, 8, 7});
    const Grey src = Random{}.grey(imgProc);
    Grey smooth(8, 9);
    Grey scratch(8, 9);
    Grey dst(8, 9);
    imgProc.GaussSmooth(src, smooth, 5, 0);
    EXPECT_EQ(sharedKernel(5), (std::vector{1, 4, 6, 4, 1}));
    imgProc.GaussDownSample(src, scratch, dst, 2);
    // The region is 7 wide and 5 high; halving drops the odd last column and row and leaves 3 by 2
    // pixels. The first comes from smooth[2][1], the next in its row from smooth[2][3].
    EXPECT_EQ(dst, greyOf(8, 9, [&](int y, int x) {
                  return RoiRect{1, 2, 4, 4}.contains(y, x) ? smooth[2 * y - 2][2 * x - 1] : 0;
              }));
    EXPECT_THAT([&] { imgProc.GaussDownSample(src, scratch, dst, 0); }, IsRejected());
}

TEST(Edges, PointUpASlopeInEveryDirection) {
    const CImgProc imgProc{7, 7};
    Grey mask(7, 7, 1);
    mask[3][2] = 0;
    for (int uphill = 0; uphill < kDirections; uphill += 5) {
        const double angle = uphill * std::numbers::pi / 120;
        const Grey slope = greyOf(7, 7, [&](int y, int x) {
            // The corners are about 4.2 pixels out, so greys stay between about 22 and 235 and no
            // clipping bends the slope.
            return 128.5 + 25 * ((y - 3) * std::cos(angle) + (x - 3) * std::sin(angle));
        });
        Grey magnitude(7, 7, 9);
        Grey direction(7, 7, 9);
        imgProc.GradDirectionAll(slope, magnitude, direction);
        EXPECT_LE(directionDistance(direction[3][3], uphill), 1);
        EXPECT_NEAR(magnitude[3][3], 48, 2);
        const int unmasked = magnitude[3][3];
        imgProc.GradDirection(slope, mask, magnitude, direction);
        EXPECT_EQ(magnitude[3][3], unmasked + 1);
        EXPECT_THAT((std::array{direction[3][2], direction[0][3], direction[3][6]}),
                    testing::Each(kNoDirection));

        // The orientation runs across the slope and, folded to 120, no longer tells up from down:
        // uphill 70 gives 10, which fits 70 and 190 alike. The greys must decide.
        imgProc.DirFromOrt(slope, Grey(7, 7, static_cast<uint8_t>((uphill + 60) % 120)), mask, magnitude,
                           direction);
        EXPECT_EQ(direction[3][3], uphill);
        EXPECT_NEAR(magnitude[3][3], 68, 3) << uphill;
        // Besides the masked pixel, pixels one line in from the border also get 0 here.
        EXPECT_THAT((std::array{magnitude[3][2], magnitude[1][3], magnitude[3][5]}), testing::Each(0));
    }
}

TEST(NonMaxSuppression, KeepsTheCrestAndOfEqualPixelsTheOneAhead) {
    const CImgProc imgProc{4, 7};
    const Grey magnitude = drawn({"0000900", "0550420", "0550420", "0000000"});
    const auto all = [](uint8_t code) { return Grey(4, 7, code); };
    Grey out = all(1);
    // The 4 survives below the 9, so with a code near vertical the rivals are the pixels to the
    // left and right. Of the two equal 5s the right one stays; with code 120 below, the left one
    // does.
    EXPECT_EQ(imgProc.NonMaxSuppress(magnitude, all(230), out, 1), 2);
    EXPECT_EQ(out, drawn({".......", "..5.4..", ".......", "......."}));
    imgProc.NonMaxSuppress(magnitude, all(120), out, 5);
    EXPECT_EQ(out, drawn({".......", ".5.....", ".......", "......."}));
    imgProc.NonMaxSuppress(magnitude, all(30), out, 1);
    EXPECT_EQ(out, drawn({".......", "..5.4..", ".......", "......."}));
    // With code 60 the rivals lie above and below: the 9 now removes the 4, while the 2 and both
    // 5s stay.
    imgProc.NonMaxSuppress4(magnitude, all(60), out, 1);
    EXPECT_EQ(out, drawn({".......", ".55..2.", ".......", "......."}));
    EXPECT_EQ(imgProc.NonMaxSuppress4(magnitude, all(120), out, 0), 0);

    Grey direction = all(0);
    direction[1][2] = 45;
    direction[2][2] = 196;
    imgProc.NonMaxSuppressDir(magnitude, direction, all(0), 1, out);
    EXPECT_EQ(out, drawn({".......", ".55.4..", "..5.4..", "......."}));
}

TEST(Deblocking, SpreadsAStepByHowFlatItsSidesAre) {
    using Line = std::array<int, 6>;
    // Each line holds positions 5 to 10, with the block edge between 7 and 8. The two pixels at
    // the edge take their mean, and the change fades outwards: by 10, 5 and 2 between flat sides,
    // by 10, 2 and 0 in the second line. In the third, a quarter of -40 would take 5 to -5, and
    // the result stops at 0.
    const std::pair<Line, Line> cases[] = {
        {{100, 100, 100, 120, 120, 120}, {102, 105, 110, 110, 115, 118}},
        {{100, 100, 100, 120, 125, 130}, {100, 102, 110, 110, 123, 130}},
        {{5, 5, 90, 10, 10, 10}, {5, 0, 50, 50, 20, 10}},
    };
    for (const auto& each : cases) {
        const auto at = [](const Line& line, int position) { return line[position - 5]; };
        const auto before = [&](int position) { return at(each.first, std::clamp(position, 5, 10)); };
        const auto after = [&](int position) {
            return position < 5 || position > 10 ? before(position) : at(each.second, position);
        };
        Grey dst(16, 16);
        deblock8x8(greyOf(16, 16, [&](int y, int) { return before(y); }), dst);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(dst[9][x], x < 8 ? after(9) : before(9));
        for (int y = 0; y < 16; ++y) EXPECT_EQ(dst[y][2], after(y));

        const Grey upright = greyOf(16, 16, [&](int, int x) { return before(x); });
        deblock8x8(upright, dst);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(dst[3][x], after(x));
        // In column 8 only rows 1 to 6 are filtered; the other rows keep the source greys.
        for (int y = 0; y < 16; ++y) EXPECT_EQ(dst[y][8], y >= 1 && y <= 6 ? after(8) : before(8));
        EXPECT_EQ(dst[6][7], before(7)) << "the horizontal edge's filter comes later";
    }
}

}  // namespace
}  // namespace imgStd
