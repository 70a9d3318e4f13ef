/*
 * Grades a grey image by how much of it is foreground and how clear its ridges are. qualityCore
 * smooths the image, derives an uncertainty for the pixels, masks the foreground and merges both
 * grades into one number. The exported functions wrap it: they refuse unsuitable sizes, turn a
 * failed allocation into a code, and may correct the grade by finger contact or by an uneven
 * spread of ridges.
 */
#include "primary_engine/extraction/quality.h"

#include <new>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/block_activity.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/flat_image.h"
#include "primary_engine/extraction/stages/foreground_mask.h"
#include "primary_engine/extraction/stages/grey_filters.h"
#include "primary_engine/extraction/stages/pixel_orientation.h"

namespace primary {
namespace {

constexpr int kLargeImageSide = 2000;
constexpr int kNotALargeImage = -1;

/// Both are about 0..100, and can exceed it. The further one falls short of 100, the more it decides; a lack
/// of clarity counts double. The order of the operations fixes the rounding.
int combineGrades(int coverage, int clarity) {
    const auto real = [](int value) { return static_cast<float>(value); };
    const int uncovered = 100 - coverage;
    const int unclear = 100 - clarity;
    // Squares make a grade above 100 count as a distance too. The sum is the divisor below, hence
    // the early return at 0.
    const int shortfall = uncovered * uncovered + 2 * unclear * unclear;
    if (shortfall == 0) return 100;
    const auto term = [&](int level, int grade, int lack) {
        return static_cast<int>(real(level) / 300 * real(grade) * real(lack) * real(lack) / real(shortfall));
    };
    // Full coverage with clarity 50 gives 2 * 12 = 24, so 28 after the scaling; coverage 50 with
    // full clarity gives 33, so 39.
    const int blend = term(2 * clarity, coverage, uncovered) + 2 * term(clarity + coverage, clarity, unclear);
    return std::min(blend * 6 / 5, 100);
}

/// The position of the third dark pixel on the way from `from` to just before `to`, where pixel i is
/// `line[i * stride]`. If there are fewer than three, their number.
int fingerEdge(const uint8_t* line, ptrdiff_t stride, int from, int to) {
    int dark = 0;
    for (int i = from; i != to; i += from < to ? 1 : -1) {
        if (line[i * stride] < 200 && ++dark == 3) return i;
    }
    return dark;
}

int qualityOfLargeImage(const uint8_t* image, int width, int height) {
    const int quality = qualityCore(RowImage::copyOf(image, width, height));
    // The balance test is for good images only; a poor grade stands as it is.
    if (quality < 50) return quality;
    RowImage binary = RowImage::copyOf(image, width, height);
    binarizeFlat(binary[0], otsuThreshold(image, width, height), width, height);
    const QuadrantActivity activity = blockActivityQuadrants(binary[0], width, height);
    const bool lopsided = activity.topVersusBottom > 8000 || activity.leftVersusRight > 8000;
    return lopsided ? activity.activePercent : quality;
}

}  // namespace

int qualityCore(RowImage image) {
    mean3x3(image);
    RowImage enhanced = image;
    boxMean(enhanced, 4);
    contrastStretch(image, enhanced, 128);
    mean3x3(enhanced);
    pixelUncertainty(enhanced, 12, 19);

    // The grey pixels are no longer needed, so their storage becomes the mask, cleared first.
    RowImage mask = std::move(image);
    std::ranges::fill(mask.pixels(), 0);
    const int certaintyPercent = (kFullUncertainty - foregroundMaskFixed(mask, enhanced)) * 100 / 256;
    // The factor lets a certainty of 63 percent already reach 100.
    return combineGrades(foregroundPercent(mask), certaintyPercent * 8 / 5);
}

int contactArea(const uint8_t* image, int width, int height) {
    constexpr int kPenalty = 100;
    if (width < 1 || height < 1) return -kPenalty;
    const uint8_t* column = image + width / 2;
    const uint8_t* row = image + ptrdiff_t{height / 2} * width;
    // Each end loses two pixels to the search for the third dark one: an all-black 100 x 100 image
    // measures 97 - 2 = 95 each way, which gives 90 percent. A blank one gives 0, returned as
    // -100.
    const int touchedWidth = fingerEdge(row, 1, width - 1, 0) - fingerEdge(row, 1, 0, width);
    const int touchedHeight = fingerEdge(column, width, height - 1, 0) - fingerEdge(column, width, 0, height);
    const float touched = static_cast<float>(touchedWidth) * static_cast<float>(touchedHeight);
    const auto percent = static_cast<int>(touched / static_cast<float>(int64_t{width} * height) * 100);
    return percent < 75 ? percent - kPenalty : percent;
}

int32_t QvxEx_GetQuality(int32_t width, int32_t height, const uint8_t* image, int32_t* /*unused*/) {
    const int quality = DevAlgGetQuality(width, height, image);
    // Low grades skip the contact test, and so does the negative code of a failed allocation,
    // which must reach the caller unchanged.
    if (width > kNarrowSensorWidth || quality < 20) return quality;
    // A contact of 60 percent arrives as -40, so quality 70 drops to 15. The lower bound keeps the
    // result positive when the penalty outweighs the quality.
    return std::max((contactArea(image, width, height) + quality) / 2, 1);
}

int32_t DevAlgGetQuality(int32_t width, int32_t height, const uint8_t* image) try {
    if (width < 1 || height < 1) return 0;
    return qualityCore(RowImage::copyOf(image, width, height));
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

int32_t DevAlgGetQualityLarge(int32_t width, int32_t height, const uint8_t* image) try {
    // This check also keeps empty images away from the code below.
    if (width < kLargeImageSide || height < kLargeImageSide) return kNotALargeImage;
    return qualityOfLargeImage(image, width, height);
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

}  // namespace primary
