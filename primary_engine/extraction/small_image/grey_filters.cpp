/*
 * Stretches grey values over the full range and evens out the contrast from place to place. For
 * the second, the caller first turns a copy of the image into local means with boxMean9, and
 * normaliseLocalContrast then overwrites those means with the result while it reads the original
 * pixels. Divisions go through Divisor values, either from a table or made for one count.
 */
#include "primary_engine/extraction/small_image/grey_filters.h"

#include <algorithm>

#include "primary_engine/extraction/small_image/divisor.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/stages/window_sums.h"

namespace primary::small_image {
namespace {

// The cases are windows of nine columns by five to nine rows, or the reverse. A full window of
// white shows the rounding: 20655 * 809 / 65536 is 254, not 255.
Divisor nineByNineDivisor(int count) {
    switch (count) {
        case 45: return {91, 12};
        case 54: return {19, 10};
        case 63: return {65, 12};
        case 72: return {455, 15};
        case 81: return {809, 16};
        default: return exactDivisor(count);
    }
}

/// For each 2 x 2 block, the mean distance of the pixels from their local means within 32 blocks.
RowImage meanContrast(const RowImage& means, const RowImage& pixels) {
    const int width = blocksOfTwo(means.width());
    const auto distancesOf = [&](int y, WindowSums::Value* distances) {
        // The top left pixel alone stands for its block.
        const uint8_t* mean = means[2 * y];
        const uint8_t* pixel = pixels[2 * y];
        for (ptrdiff_t x = 0; x < width; ++x) distances[x] = absDiff(mean[2 * x], pixel[2 * x]);
    };

    RowImage contrast{width, blocksOfTwo(means.height())};
    WindowSums sums{contrast, 32};
    for (int y = 0; y < contrast.height(); ++y) {
        const WindowRow windows = sums.next(distancesOf);
        // The mean is taken in two steps, by rows and then by columns, each rounded down. A full
        // window has 65 of both, and one at the border is divided by what is left of it.
        const Divisor byRows = kReciprocals[windows.height];
        uint8_t* out = contrast[y];
        for (int x = 0; x < width; ++x)
            out[x] =
                static_cast<uint8_t>(kReciprocals[windows.widths[x]].divide(byRows.divide(windows.sum(x))));
    }
    return contrast;
}

/// Halfway between `pixel` and where it lands when `mean` +/- `contrast` is spread over 0..255.
uint8_t normalised(int pixel, int mean, int contrast) {
    // For pixel 110, mean 100 and contrast 20 the range is 80..120, so the pixel stretches to 30 *
    // 255 / 40 = 191 and the result is 150.
    const int low = mean - contrast;
    const int high = mean + contrast;
    const auto stretched = [&]() -> int {
        // Without this case a pixel equal to its mean would count as at or below `low` and be
        // darkened.
        if (contrast == 0) return pixel;
        if (pixel <= low) return 0;
        if (pixel >= high) return 255;
        if (low <= 0 && high >= 255) return pixel;
        // The range is cut to 0..255. As the pixel lies strictly between `low` and `high`, the
        // divisor is at least 1.
        const int floor = std::max(low, 0);
        return static_cast<int>(kReciprocals[std::min(high, 255) - floor].divide((pixel - floor) * 255));
    };
    return static_cast<uint8_t>((pixel + stretched()) / 2);
}

}  // namespace

void stretchGrey(RowImage& image) {
    uint8_t darkest = 255;
    uint8_t lightest = 0;
    for (const uint8_t pixel : image.pixels()) {
        darkest = std::min(darkest, pixel);
        lightest = std::max(lightest, pixel);
    }
    // The lower limit of 1 avoids a division by zero when all pixels are equal.
    const Divisor byRange = exactDivisor(std::max(lightest - darkest, 1));
    for (uint8_t& pixel : image.pixels())
        pixel = static_cast<uint8_t>(byRange.divide((pixel - darkest) * 255));
}

void boxMean9(RowImage& image) {
    constexpr int kRadius = 4;
    const int width = image.width();
    WindowSums sums{image, kRadius};
    for (int y = 0; y < image.height(); ++y) {
        const WindowRow windows = sums.next(image);
        uint8_t* row = image[y];
        const auto setMean = [&](int x, Divisor by) {
            row[x] = static_cast<uint8_t>(by.divide(windows.sum(x)));
        };
        const Divisor fullWidth = nineByNineDivisor(windows.height * (2 * kRadius + 1));
        for (int x = kRadius; x < width - kRadius; ++x) setMean(x, fullWidth);
        // The four columns at each side have clipped windows and need a divisor of their own. In a
        // narrow image a column can be set twice, with the same value.
        for (int left = 0; left < std::min(kRadius, width); ++left) {
            for (const int x : {left, width - 1 - left}) setMean(x, nineByNineDivisor(windows.area(x)));
        }
    }
}

void normaliseLocalContrast(RowImage& means, const RowImage& pixels, const RowImage& field) {
    // The contrasts must be complete before the loop starts, because it overwrites the means they
    // are computed from.
    const RowImage contrasts = meanContrast(means, pixels);
    const int width = means.width();
    for (int y = 0; y < means.height(); ++y) {
        uint8_t* mean = means[y];
        const uint8_t* pixel = pixels[y];
        const uint8_t* area = field[y];
        const uint8_t* contrast = contrasts[y / 2];
        for (int x = 0; x < width; ++x) {
            if (area[x] != kBackground) mean[x] = normalised(pixel[x], mean[x], contrast[x / 2]);
        }
    }
}

}  // namespace primary::small_image
