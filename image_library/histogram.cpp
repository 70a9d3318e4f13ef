/*
 * Counts grey levels inside the region and derives cuts and an equalising map from the counts. The
 * cuts turn a share into a number of pixels and walk the levels from one end until it is reached.
 * HistEqualizeWith turns the histogram it is given into the lookup table for rewriting the pixels,
 * so the counts are gone afterwards.
 */
#include <algorithm>
#include <numeric>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

int64_t countOfShare(const GreyHistogram& histogram, uint32_t share, int total) {
    requireArgument(share <= 128);
    const int64_t all =
        total >= 1 ? total : std::accumulate(histogram.begin(), histogram.end(), int64_t{total});
    // The share is in 128ths and the result is rounded down: 24 with 1000 pixels gives 24000 /
    // 128, so 187.
    return share * all >> 7;
}

/// The first level on the way from `first` to `last` at which `target` pixels have been passed.
int levelReaching(const GreyHistogram& histogram, int64_t target, int first, int last) {
    const int step = first < last ? 1 : -1;
    int64_t passed = 0;
    // `last` is returned without being counted, when no earlier level suffices. A target of 0
    // yields `first` at once.
    for (int level = first; level != last; level += step) {
        passed += histogram[level];
        if (passed >= target) return level;
    }
    return last;
}

}  // namespace

GreyHistogram CImgProc::Histogram(ConstImage image) const {
    requireImages(image);
    GreyHistogram histogram{};
    for (int y = m_roi.top; y < m_roi.bottom; ++y) {
        for (const uint8_t grey : regionRow(image, y)) ++histogram[grey];
    }
    return histogram;
}

GreyHistogram CImgProc::MaskedHistogram(ConstImage image, ConstImage mask) const {
    requireImages(image, mask);
    GreyHistogram histogram{};
    for (int y = m_roi.top; y < m_roi.bottom; ++y) {
        for (int x = m_roi.left; x < m_roi.right; ++x) histogram[image[y][x]] += mask[y][x] != 0 ? 1 : 0;
    }
    return histogram;
}

int CImgProc::HistLowCut(const GreyHistogram& histogram, uint32_t share, int total) {
    return levelReaching(histogram, countOfShare(histogram, share, total), 0, 255);
}

int CImgProc::HistHighCut(const GreyHistogram& histogram, uint32_t share, int total) {
    return levelReaching(histogram, countOfShare(histogram, share, total), 255, 0);
}

void CImgProc::HistRange(const GreyHistogram& histogram, int& low, int& high) {
    low = HistLowCut(histogram, 24);
    high = HistHighCut(histogram, 30);
    if (low > high) throwImageError(kNothingSelected);
}

void CImgProc::HistEqualize(ConstImage src, Image dst) const {
    GreyHistogram histogram = Histogram(src);
    HistEqualizeWith(src, dst, histogram);
}

void CImgProc::HistEqualizeWith(ConstImage src, Image dst, GreyHistogram& histogram) const {
    requireImages(src, dst);
    const uint64_t belowWhite = std::accumulate(histogram.begin(), histogram.end() - 1, uint64_t{0});
    uint64_t darker = 0;
    for (int level = 0; level < 255; ++level) {
        // Read first, because the slot is about to receive the new level.
        const uint32_t count = histogram[level];
        // The new level is 255 times the share of darker pixels among those below 255, rounded.
        // One pixel each at 10, 20 and 30 gives 0, (255 + 1) / 3 = 85 and (510 + 1) / 3 = 170.
        histogram[level] =
            belowWhite == 0 ? level : static_cast<uint32_t>((darker * 255 + belowWhite / 2) / belowWhite);
        darker += count;
    }
    histogram[255] = 255;

    for (int y = m_roi.top; y < m_roi.bottom; ++y) {
        std::ranges::transform(regionRow(src, y), regionRow(dst, y).begin(),
                               [&](uint8_t grey) { return static_cast<uint8_t>(histogram[grey]); });
    }
}

}  // namespace imgStd
