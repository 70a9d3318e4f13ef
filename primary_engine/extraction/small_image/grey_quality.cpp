/*
 * Rates a print by the share of dark ridge pixels in its binary image. DevAlgGetQualitySmall
 * copies the caller's pixels and passes them to greyQualityStats, which smooths them, finds the
 * finger area and gives up early if the centre is nearly all background. Otherwise it makes the
 * image binary and lets greyStats count the result. Both turn a failed allocation into a return
 * code.
 */
#include "primary_engine/extraction/small_image/grey_quality.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/small_image/finger_area.h"
#include "primary_engine/extraction/small_image/front_stages.h"
#include "primary_engine/extraction/small_image/grey_filters.h"

namespace primary {
namespace {

// The 64-bit start value makes the whole sum run in 64 bits.
uint64_t sumOf(common::ByteSpan pixels) { return std::accumulate(pixels.begin(), pixels.end(), uint64_t{0}); }

/// Best when at least half of the image is ridge, but not nearly all of it.
uint32_t qualityOf(uint32_t meanGrey, uint32_t darkShare) {
    // The mean is tested first, so a light image scores 11 at most. After that a dark share of 10
    // gives 10, 11 gives 22, 50 to 85 give 100, and 86 drops to 14.
    if (meanGrey >= 200) return (255 - meanGrey) / 5;
    if (darkShare <= 10) return darkShare;
    if (darkShare <= 85) return std::min(2 * darkShare, 100U);
    return 100 - darkShare;
}

}  // namespace

uint32_t greyHistogramLevels(common::ByteSpan pixels, GreyHistogram& histogram) {
    histogram = {};
    for (const uint8_t pixel : pixels) ++histogram[pixel];
    uint32_t levels = 0;
    // Black is skipped, so its count stays even when it is below 6.
    for (uint32_t& count : std::span{histogram}.subspan<1>()) {
        if (count < 6) count = 0;
        levels += count != 0;
    }
    return levels;
}

uint32_t centralMean(const RowImage& image) {
    const size_t columns = image.width() / 2;
    const int rows = image.height() / 2;
    // A side shorter than 2 leaves no window to divide by. The 255 then reads as background in
    // greyQualityStats, which gives such an image quality 0.
    if (columns == 0 || rows == 0) return 255;
    uint64_t sum = 0;
    for (int y = 0; y < rows; ++y) sum += sumOf({image[image.height() / 4 + y] + image.width() / 4, columns});
    return static_cast<uint32_t>(sum / (columns * rows));
}

GreyStats greyStats(const RowImage& image) {
    GreyStats stats{static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height())};
    const common::ByteSpan pixels = image.pixels();
    if (pixels.empty()) return stats;

    GreyHistogram histogram;
    stats.levels = greyHistogramLevels(pixels, histogram);
    stats.meanGrey = static_cast<uint8_t>(sumOf(pixels) / pixels.size());
    const size_t dark = std::ranges::count_if(pixels, [](uint8_t pixel) { return pixel < 80; });
    stats.darkShare = static_cast<uint8_t>(100 * dark / pixels.size());
    stats.quality = qualityOf(stats.meanGrey, stats.darkShare);
    return stats;
}

int32_t greyQualityStats(RowImage& image, GreyStats& stats) try {
    small_image::boxMean3(image);
    RowImage field = small_image::segmentFingerArea(image);
    // The field is 0 on the finger, so its mean rises with the background in the centre.
    stats.meanGrey = static_cast<uint8_t>(centralMean(field));
    if (stats.meanGrey > 240) {
        stats.quality = 0;
        return 1;
    }
    small_image::BinaryPrint print = small_image::binarisePrint(image, field);
    // This replaces every field, including the `meanGrey` set above.
    stats = greyStats(print.binary);
    image = std::move(print.enhanced);
    return 1;
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

int32_t DevAlgGetQualitySmall(const uint8_t* image, int32_t width, int32_t height) try {
    if (image == nullptr) return kNullArgument;
    // A copy is needed because greyQualityStats smooths and replaces the image it is given.
    RowImage copy = RowImage::copyOf(image, width, height);
    GreyStats stats;
    const int32_t code = greyQualityStats(copy, stats);
    return code < 0 ? code : static_cast<int32_t>(stats.quality);
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

}  // namespace primary
