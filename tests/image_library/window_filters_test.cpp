/*
 * Checks the box, morphology and local range filters against direct definitions that visit every
 * window anew. `filtered` gathers a window's pixels and hands them to a reducer such as `mean` or
 * `greatest`; the random tests compare its whole image with the filter's, so a stray write outside
 * the region shows as well. Separate tests cover huge windows, radius limits, flat images and
 * regions that are too small.
 */
#include <algorithm>
#include <numeric>

#include "image_library/fixed_math.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

/// `dst`, with each pixel of the region replaced by what `reduce` makes of the admitted pixels of its window.
template <typename Out, typename In, typename Reduce>
Pixels<Out> filtered(const Pixels<In>& src, Pixels<Out> dst, RoiRect region, int radiusY, int radiusX,
                     Reduce reduce, const Grey* admitted = nullptr) {
    std::vector<int> window;
    forEachPosition(region, [&](int y, int x) {
        window.clear();
        // The window is cut off at the region's edge, so a corner pixel with radius 1 averages 4
        // values, not 9. Without a mask it holds at least the pixel itself, which `least` and
        // `greatest` rely on.
        forEachPosition({std::max(x - radiusX, region.left), std::max(y - radiusY, region.top),
                         std::min(x + radiusX + 1, region.right), std::min(y + radiusY + 1, region.bottom)},
                        [&](int row, int col) {
                            if (!admitted || (*admitted)[row][col] != 0) window.push_back(src[row][col]);
                        });
        dst[y][x] = static_cast<Out>(reduce(window));
    });
    return dst;
}

int sum(const std::vector<int>& values) {
    // Adds up in 64 bits and clamps once at the end. Clamping after each step would give another
    // result when large values of both signs meet.
    return static_cast<int>(
        std::clamp<int64_t>(std::accumulate(values.begin(), values.end(), int64_t{0}), INT32_MIN, INT32_MAX));
}
// A window without admitted pixels gives a divisor of 0, which is why this and `roundedMean` go
// through the division helpers.
int mean(const std::vector<int>& values) { return safeDiv(sum(values), static_cast<int>(values.size())); }
int roundedMean(const std::vector<int>& values) {
    return roundDiv(sum(values), static_cast<int>(values.size()));
}
int least(const std::vector<int>& values) { return std::ranges::min(values); }
int greatest(const std::vector<int>& values) { return std::ranges::max(values); }

Grey blended(const Grey& mask, const Grey& whereSet, const Grey& whereZero) {
    return greyOf(mask.rows, mask.cols,
                  [&](int y, int x) { return (mask[y][x] != 0 ? whereSet : whereZero)[y][x]; });
}

TEST(BoxFilters, AgreeWithTheirDefinitions) {
    Random random;
    for (int trial = 0; trial < 200; ++trial) {
        const CImgProc imgProc = random.geometry(40);
        // `NonZeroMeanFilter` has a fixed radius of 3 and rejects images too small for it.
        if (imgProc.maxRadius() < 3) continue;
        const RoiRect roi = imgProc.GetROI();
        const int radius = random.between(1, trial % 4 == 0 ? imgProc.maxRadius() : 3);
        // Odd trials use only 250 to 255, which keeps the sums near their maximum.
        const Grey src = random.grey(imgProc, trial % 2 * 250);
        const Grey mask = random.speckles(imgProc, 9);
        const Grey before = random.grey(imgProc);

        Grey dst = before;
        imgProc.BoxFilter(src, dst, radius);
        ASSERT_EQ(dst, filtered(src, before, roi, radius, radius, mean));
        // `RowMean` covers the whole image whatever the region, so `dst` needs no reset before it.
        imgProc.RowMean(src, dst, 2 * radius - 2);
        ASSERT_EQ(dst, filtered(src, before, src.whole(), 0, 2 * radius - 2, mean));

        dst = before;
        // The third argument of `MaskedBoxFilter` is the mask value to leave out. `mask` holds 0
        // or 9, so the inverse holds 9 just where `mask` is 0, and the same pixels are admitted.
        const Grey inverse = greyOf(mask.rows, mask.cols, [&](int y, int x) { return 9 - mask[y][x]; });
        imgProc.MaskedBoxFilter(inverse, src, 9, dst, radius);
        ASSERT_EQ(dst, blended(mask, filtered(src, before, roi, radius, radius, mean, &mask), before));

        dst = before;
        const Grey sparse = greyOf(src.rows, src.cols,
                                   [&](int y, int x) { return random.between(0, 15) == 0 ? src[y][x] : 0; });
        imgProc.NonZeroMeanFilter(mask, sparse, dst);
        ASSERT_EQ(dst, blended(mask, filtered(sparse, before, roi, 3, 3, roundedMean, &sparse), before));

        const Ints untouched(src.rows, src.cols, -7);
        Ints sums = untouched;
        imgProc.BoxSum(src, sums, radius - 1);
        ASSERT_EQ(sums, filtered(src, untouched, roi, radius - 1, radius - 1, sum));

        Ints wide = untouched;
        // Values up to 2^29 in size push many sums past 32 bits, so the clamping is tested too.
        const int reach = 1 << random.between(15, 29);
        for (int32_t& value : wide.values) value = random.between(-reach, reach);
        imgProc.BoxSumInt(wide, sums, radius);
        ASSERT_EQ(sums, filtered(wide, untouched, roi, radius, radius, sum));
    }
}

// One grey level short of white in a whole window is the closest that a mean comes to the next integer.
TEST(BoxFilters, StayExactInHugeWindows) {
    // For 2911 the sum is 255 * 2911 * 2911 - 1 = 2160849854, above INT32_MAX but below 2^32, so a
    // mean kept in a signed 32-bit sum would go wrong. At the centre the window is the whole
    // image, and the mean just below 255 must truncate to 254.
    for (const int side : {255, 501, 2911}) {
        const CImgProc imgProc{side, side};
        Grey src(side, side, 255);
        src[0][0] = 254;
        Grey dst(side, side);
        imgProc.BoxFilter(src, dst, side / 2);
        EXPECT_EQ(dst[side / 2][side / 2], 254) << side;
        // One row further down the window starts at row 1 and misses the darker pixel.
        EXPECT_EQ(dst[side / 2 + 1][side / 2], 255) << side;
        imgProc.MaskedBoxFilter(src, src, 0, dst, side / 2);
        EXPECT_EQ(dst[side / 2][side / 2], 254) << side;

        Ints sums(side, side);
        imgProc.BoxSum(src, sums, side / 2);
        EXPECT_EQ(sums[side / 2][side / 2], std::min<int64_t>(int64_t{255} * side * side - 1, INT32_MAX));
    }
}

TEST(BoxFilters, CheckTheirRadius) {
    CImgProc imgProc;
    imgProc.InitWithROI(5, 6, {1, 1, 2, 2});
    const Grey src = Random{}.grey(imgProc);
    Grey dst(5, 6);
    Ints sums(5, 6);
    // The longer side of 6 allows a radius of at most (6 - 1) / 2 = 2, although the region is a
    // single pixel.
    for (const int radius : {-1, 3}) {
        EXPECT_THAT([&] { imgProc.BoxFilter(src, dst, radius); }, IsRejected());
        EXPECT_THAT([&] { imgProc.BoxSum(src, sums, radius); }, IsRejected());
    }
    EXPECT_THAT([&] { imgProc.NonZeroMeanFilter(src, src, dst); }, IsRejected());
    EXPECT_EQ(dst, Grey(5, 6));
    imgProc.BoxFilter(src, dst, 0);
    EXPECT_EQ(dst, src) << "radius 0 ignores the region";

    // Five rows still allow radius 1, so the radius passes and the lack of columns is what throws,
    // with another exception type.
    imgProc.SetSize(5, 0);
    EXPECT_THROW(imgProc.BoxFilter({src[0], 5, 0}, {dst[0], 5, 0}, 1), std::range_error);
}

TEST(Morphology, AgreesWithItsDefinition) {
    Random random;
    for (int trial = 0; trial < 150; ++trial) {
        const CImgProc imgProc = random.geometry(80);
        const RoiRect roi = imgProc.GetROI();
        // A radius of 90 exceeds every side, so each pass spans the full width or height of the
        // region; no radius limit applies here.
        const int radius = trial % 10 == 0 ? 90 : random.between(0, 6);
        const Grey src = random.grey(imgProc);
        const Grey before = random.grey(imgProc);
        for (const bool dilate : {true, false}) {
            const auto extreme = dilate ? greatest : least;
            Grey image = src;
            Grey scratch = before;
            (imgProc.*(dilate ? &CImgProc::Dilate : &CImgProc::Erode))(image, scratch, radius);
            // The row pass goes into `scratch` and the column pass reads it back into `image`. The
            // extreme of row extremes is the extreme of the square window, so two thin passes are
            // enough.
            ASSERT_EQ(scratch, filtered(src, before, roi, 0, radius, extreme));
            ASSERT_EQ(image, filtered(scratch, src, roi, radius, 0, extreme));
        }
    }
}

Grey rangeMaskBySorting(const CImgProc& imgProc, const Grey& src) {
    const RoiRect roi = imgProc.GetROI();
    int dark = 0;
    int bright = 0;
    CImgProc::HistRange(imgProc.Histogram(src), dark, bright);
    bright = std::max(bright, 128);
    // Above 160 the dark end counts by half; both forms give 160 at 160, so there is no jump. Dark
    // 200 and bright 250 give (250 - 180) / 10 = 7.
    const int step = std::clamp((bright - (dark > 160 ? dark / 2 + 80 : dark)) / 10, 1, 12);

    Grey mask(src.rows, src.cols);
    forEachPosition(roi, [&](int y, int x) {
        // Near an edge the window shifts inward instead of shrinking, so it always has 81 pixels.
        // This needs a region of at least 9 by 9, or the clamp's bounds would cross.
        const int top = std::clamp(y - 4, roi.top, roi.bottom - 9);
        const int left = std::clamp(x - 4, roi.left, roi.right - 9);
        std::vector<int> window;
        forEachPosition({left, top, left + 9, top + 9},
                        [&](int row, int col) { window.push_back(src[row][col]); });
        std::ranges::sort(window);
        // Leaves out the 8 lowest and 8 highest of the 81 values, so that single outliers do not
        // widen the range.
        const int range = window[72] - window[8];
        // The wider the range, the fewer the conditions. With step 12, a range of 20 needs a pixel
        // no brighter than `bright` and `window[72]`, 30 needs only the latter, and 40 marks any
        // pixel.
        const bool marked = range > step && (range > 2 * step || src[y][x] <= bright) &&
                            (range > 3 * step || src[y][x] <= window[72]);
        mask[y][x] = marked ? 255 : 0;
    });
    return mask;
}

TEST(LocalRangeMask, AgreesWithSortingEachWindow) {
    Random random;
    for (int trial = 0; trial < 60; ++trial) {
        CImgProc imgProc{30, 40};
        // Where `trial % 19` is 0 the region is exactly 9 by 9, the smallest allowed.
        if (trial % 3 != 0) imgProc.SetROIBounds(2, 11 + trial % 19, 3, 12 + trial % 19);
        // A slope with noise that grows across it, so that every threshold is crossed somewhere.
        const int base = random.between(-20, 220);
        const Grey src =
            greyOf(30, 40, [&](int y, int x) { return std::clamp(base + y + random.between(0, x), 0, 255); });
        // The 77 must vanish everywhere: the expected mask is 0 outside the region.
        Grey dst(30, 40, 77);
        if (src[12][12] == 0) continue;
        imgProc.LocalRangeMask(src, dst);
        ASSERT_EQ(dst, rangeMaskBySorting(imgProc, src));
    }
}

TEST(LocalRangeMask, RejectsAFlatImageAndASmallRegion) {
    CImgProc imgProc{12, 12};
    Grey dst(12, 12);
    EXPECT_THAT([&] { imgProc.LocalRangeMask(Grey(12, 12, 90), dst); }, Raises(3, "A"));
    // The flat image is refused only after `dst` has been filled with 1.
    EXPECT_EQ(dst, Grey(12, 12, 1));
    // Rows 4 to 12 make a height of 8, one short of the window.
    imgProc.SetROIBounds(4, 12, 0, 12);
    EXPECT_THAT([&] { imgProc.LocalRangeMask(Random{}.grey(imgProc), dst); }, IsRejected());
}

}  // namespace
}  // namespace imgStd
