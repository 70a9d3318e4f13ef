/*
 * Fills a connected area of equal pixels without recursion. The public calls check their images,
 * choose the connectivity and hand over to floodRuns, which keeps a stack of row stretches still
 * to be searched. A run found in a stretch is painted, reported to the callback, and pushes the
 * stretches above and below it. Painted pixels no longer match the old value, which is what ends
 * the search.
 */
#include <algorithm>
#include <numeric>
#include <vector>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

/// The value is how far beyond its ends a run touches the rows above and below it.
enum Connectivity { kFourConnected = 0, kEightConnected = 1 };

/// Fills a run at a time, and tells `filled` of each.
template <Connectivity Reach, typename Pixel, typename Filled>
int floodRuns(ImageView<Pixel> image, RoiRect region, int row, int col, Pixel oldValue, Pixel newValue,
              int* count, Filled filled) {
    if (!image.contains(row, col) || image[row][col] != oldValue || newValue == oldValue) return kBadArgument;

    std::vector<Run> toSearch;
    toSearch.reserve(64);
    const auto search = [&](int y, int begin, int end) {
        // Clipping to the region may leave begin at or past end; the loop over the stretch then
        // does nothing.
        if (y >= region.top && y < region.bottom)
            toSearch.push_back({y, std::max(begin, region.left), std::min(end, region.right)});
    };
    int total = 0;
    const auto finish = [&](Run run) {
        filled(run);
        total += run.length();
        // With a reach of 1, a run over columns 3 to 5 searches 2 to 6, which takes in the
        // diagonal neighbours; with 0 it searches 3 to 5.
        search(run.y - 1, run.begin - Reach, run.end + Reach);
        search(run.y + 1, run.begin - Reach, run.end + Reach);
    };

    // The start is a run of its own, as it alone may lie outside the region.
    image[row][col] = newValue;
    finish({row, col, col + 1});
    search(row, col - 1, col + 2);
    while (!toSearch.empty()) {
        // A copy, because finish pushes to the same vector and may move its elements.
        const Run stretch = toSearch.back();
        toSearch.pop_back();
        Pixel* pixels = image[stretch.y];
        for (int x = stretch.begin; x < stretch.end; ++x) {
            if (pixels[x] != oldValue) continue;
            int begin = x;
            while (begin > region.left && pixels[begin - 1] == oldValue) pixels[--begin] = newValue;
            while (x < region.right && pixels[x] == oldValue) pixels[x++] = newValue;
            finish({stretch.y, begin, x});
        }
    }
    if (count) *count = total;
    return kOk;
}

constexpr auto kIgnoreRuns = [](Run) {};

}  // namespace

int CImgProc::FloodFill(Image image, int row, int col, uint8_t newValue) const {
    requireImages(image);
    return floodRuns<kEightConnected>(image, m_roi, row, col, uint8_t{1}, newValue, nullptr, kIgnoreRuns);
}

int CImgProc::FloodFillInt(IntImage image, int row, int col, int32_t oldValue, int32_t newValue,
                           int* count) const {
    requireImages(image);
    return floodRuns<kEightConnected>(image, m_roi, row, col, oldValue, newValue, count, kIgnoreRuns);
}

int CImgProc::FloodFillCount(Image image, int row, int col, uint8_t oldValue, uint8_t newValue,
                             int* count) const {
    requireImages(image);
    return floodRuns<kFourConnected>(image, m_roi, row, col, oldValue, newValue, count, kIgnoreRuns);
}

int CImgProc::FloodFillStats(Image image, ConstImage values, int row, int col, uint8_t oldValue,
                             uint8_t newValue, int* count, int* mean) const {
    requireImages(image, values);
    int filled = 0;
    int64_t sum = 0;
    // The callback sees a run after it has been painted, so `values` must not be `image`, or the
    // new value would be averaged.
    const int code = floodRuns<kFourConnected>(
        image, m_roi, row, col, oldValue, newValue, &filled,
        [&](Run run) { sum = std::accumulate(values[run.y] + run.begin, values[run.y] + run.end, sum); });
    if (code != kOk) return code;
    if (count) *count = filled;
    // On success `filled` is at least 1, for the start itself. Adding half rounds to nearest: a
    // sum of 10 over 4 pixels gives 12 / 4 = 3.
    if (mean) *mean = static_cast<int>((sum + filled / 2) / filled);
    return kOk;
}

}  // namespace imgStd
