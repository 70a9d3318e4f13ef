#include "image_library/local_range.h"

#include <algorithm>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

constexpr int kRadius = 4;
constexpr int kSide = 2 * kRadius + 1;

/// Whether the window moves on to `position`. Near the ends it stays where it just fits.
constexpr bool slidesTo(int position, int begin, int end) {
    return position > begin + kRadius && position < end - kRadius;
}

/// Exchanges one side of the window for another; the pixels of a side lie `step` apart.
void slide(RangeHistogram& window, const uint8_t* leaving, const uint8_t* entering, ptrdiff_t step) {
    for (int i = 0; i < kSide; ++i) {
        rangeHistRemove(window, leaving[i * step]);
        rangeHistAdd(window, entering[i * step]);
    }
    rangeHistNormalize(window);
}

void markRanges(ConstImage src, Image dst, RoiRect region, int brightLevel, int step) {
    RangeHistogram leftmost;
    for (int y = region.top; y < region.top + kSide; ++y) {
        for (int x = region.left; x < region.left + kSide; ++x) rangeHistAdd(leftmost, src[y][x]);
    }
    rangeHistNormalize(leftmost);

    RangeHistogram window;
    int top = region.top;
    for (int y = region.top; y < region.bottom; ++y) {
        if (slidesTo(y, region.top, region.bottom)) {
            slide(leftmost, src[top] + region.left, src[top + kSide] + region.left, 1);
            ++top;
        }
        rangeHistCopy(leftmost, window);
        for (int x = region.left; x < region.right; ++x) {
            if (slidesTo(x, region.left, region.right)) {
                slide(window, src[top] + x - kRadius - 1, src[top] + x + kRadius, src.cols());
            }
            dst[y][x] = localRangeTest(src[y][x], window.low, window.high, brightLevel, step);
        }
    }
}

}  // namespace

void CImgProc::LocalRangeMask(ConstImage src, Image dst) const {
    requireImages(src, dst);
    requireArgument(m_roi.width() >= kSide && m_roi.height() >= kSide);
    dst.fill(0);

    int dark = 0;
    int bright = 0;
    HistRange(Histogram(src), dark, bright);
    if (dark == bright) {
        dst.fill(1);
        throwImageError(kBadArgument, "");
    }

    // The step of range follows the image's contrast; a pale image is given more than it has.
    const int darkLevel = dark > 160 ? dark / 2 + 80 : dark;
    const int brightLevel = std::max(bright, 128);
    markRanges(src, dst, m_roi, brightLevel, std::clamp((brightLevel - darkLevel) / 10, 1, 12));
}

}  // namespace imgStd
