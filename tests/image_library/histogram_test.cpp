/*
 * Checks histogram cuts, equalisation and border flattening. Random regions are sorted to obtain
 * the cuts and equalised greys without a histogram, while a huge uniform histogram and painted
 * ramps have results worked out by hand.
 */
#include <algorithm>

#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

TEST(Histogram, CutsAndEqualisationAgreeWithSortingTheRegion) {
    Random random;
    for (int trial = 0; trial < 200; ++trial) {
        const CImgProc imgProc = random.geometry(30);
        const Grey src = random.grey(imgProc, trial % 2 * 250);
        const Grey mask = random.speckles(imgProc, 3);
        std::vector<int> sorted;
        GreyHistogram masked{};
        forEachPosition(imgProc.GetROI(), [&](int y, int x) {
            sorted.push_back(src[y][x]);
            if (mask[y][x] != 0) ++masked[src[y][x]];
        });
        std::ranges::sort(sorted);
        ASSERT_EQ(imgProc.MaskedHistogram(src, mask), masked);

        const int share = random.between(0, 128);
        // A share of 64 in 10 pixels gives rank 5, so the cuts are the fifth darkest and the fifth
        // brightest grey. Rank 0 selects nothing and yields the extremes 0 and 255.
        const size_t rank = share * sorted.size() / 128;
        ASSERT_EQ(CImgProc::HistLowCut(imgProc.Histogram(src), share), rank == 0 ? 0 : sorted[rank - 1]);
        ASSERT_EQ(CImgProc::HistHighCut(imgProc.Histogram(src), share),
                  rank == 0 ? 255 : sorted[sorted.size() - rank]);

        const auto below = [&](int grey) { return std::ranges::lower_bound(sorted, grey) - sorted.begin(); };
        Grey dst(src.rows, src.cols, 7);
        imgProc.HistEqualize(src, dst);
        ASSERT_EQ(dst, greyOf(src.rows, src.cols, [&](int y, int x) -> int64_t {
                      if (!imgProc.GetROI().contains(y, x)) return 7;
                      // Grey 255 is left out of the scale and kept, which also avoids dividing
                      // when below(255) is 0. In {10, 20, 20, 255} grey 20 becomes (1 * 255 + 1) /
                      // 3 = 85.
                      return src[y][x] == 255 ? 255 : (below(src[y][x]) * 255 + below(255) / 2) / below(255);
                  }));
    }
}

TEST(Histogram, OfTheLargestImageDoesNotOverflow) {
    GreyHistogram histogram;
    // The total is 2^26, so multiplying it by a share of 64 reaches 2^32 and needs more than 32
    // bits.
    histogram.fill(8192 * 8192 / 256);
    EXPECT_EQ(CImgProc::HistLowCut(histogram, 64), 127);
    EXPECT_EQ(CImgProc::HistHighCut(histogram, 128, 8192 * 8192 / 2), 128);
    int low = 0;
    int high = 0;
    CImgProc::HistRange(histogram, low, high);
    EXPECT_EQ(std::pair(low, high), std::pair(47, 196));
    EXPECT_THAT([&] { return CImgProc::HistLowCut(histogram, 129); }, IsRejected());

    Grey pixel{{200}};
    CImgProc{1, 1}.HistEqualizeWith(pixel, pixel, histogram);
    // Equalising replaces the counts by the grey mapping, which for equal counts is the identity.
    for (uint32_t level = 0; level < 256; ++level) EXPECT_EQ(histogram[level], level);
}

TEST(FlattenBorders, PaintsOverTheRampOfEachSide) {
    // Ramps of 10 lines from the top, 5 from the bottom, 3 from the left and 4 from the right.
    const auto grey = [](int y, int x) {
        if (y < 10) return 200 + y;
        if (y >= 75) return 200 + 79 - y;
        return x < 3 ? 150 + x : (x >= 66 ? 150 + 69 - x : 100);
    };
    Grey image = greyOf(80, 70, grey);
    CImgProc{80, 70}.FlattenBorders(image);
    // The 106 is one above the truncated mean of rows 10 to 74, (6300 + 453 + 606) / 70 = 105, and
    // the 101 one above the inner 100.
    EXPECT_EQ(image, greyOf(80, 70, [&](int y, int x) {
                  if (y < 10 || y >= 76) return 106;
                  return y < 75 && (x < 3 || x >= 67) ? 101 : grey(y, x);
              }));
}

TEST(FlattenBorders, StopsAtThirtyTwoLinesAndCopesWithRampsThatMeet) {
    Grey flat(100, 100, 50);
    CImgProc{100, 100}.FlattenBorders(flat);
    EXPECT_EQ(flat, greyOf(100, 100, [](int y, int x) {
                  return RoiRect{32, 32, 70, 70}.contains(y, x) || (y == 69) ? 50 : 51;
              }));

    // One above 255 must stay 255 and not wrap to 0.
    Grey small(32, 32, 255);
    CImgProc{32, 32}.FlattenBorders(small);
    EXPECT_EQ(small, Grey(32, 32, 255));
    Grey tooSmall(31, 32);
    EXPECT_THAT([&] { CImgProc(31, 32).FlattenBorders(tooSmall); }, IsRejected());
}

}  // namespace
}  // namespace imgStd
