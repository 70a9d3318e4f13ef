#include "primary_engine/extraction/small_image/grey_filters.h"

#include <algorithm>
#include <array>

#include "primary_engine/extraction/small_image/divisor.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/window_sums.h"

namespace primary::small_image {
namespace {

RowImage dividedWindowSums(const RowImage& image, int radius, Divisor (*divisorFor)(int count)) {
    const int width = image.width();
    RowImage means{width, image.height()};
    WindowSums window{image.pixels(), width, radius};
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* sums = window.nextRow();
        uint8_t* out = means[y];
        const int rows = windowSide(y, radius, image.height());
        const Divisor fullWidth = divisorFor(rows * (2 * radius + 1));
        for (int x = radius; x < width - radius; ++x)
            out[x] = static_cast<uint8_t>(fullWidth.divide(sums[x]));
        for (int left = 0; left < std::min(radius, width); ++left) {
            const Divisor clipped = divisorFor(rows * windowSide(left, radius, width));
            for (const int x : {left, width - 1 - left})
                out[x] = static_cast<uint8_t>(clipped.divide(sums[x]));
        }
    }
    return means;
}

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
    constexpr int kRadius = 32;
    const int width = blocksOfTwo(means.width());
    const int height = blocksOfTwo(means.height());
    RowImage distances{width, height};
    for (int y = 0; y < height; ++y) {
        const uint8_t* mean = means[2 * y];
        const uint8_t* pixel = pixels[2 * y];
        uint8_t* out = distances[y];
        for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(std::abs(mean[2 * x] - pixel[2 * x]));
    }

    RowImage contrast{width, height};
    WindowSums<uint8_t> window{distances.pixels(), width, kRadius};
    for (int y = 0; y < height; ++y) {
        const uint32_t* sums = window.nextRow();
        const Divisor byRows = kReciprocals[windowSide(y, kRadius, height)];
        uint8_t* out = contrast[y];
        for (int x = 0; x < width; ++x) {
            const Divisor byColumns = kReciprocals[windowSide(x, kRadius, width)];
            out[x] = static_cast<uint8_t>(byColumns.divide(byRows.divide(sums[x])));
        }
    }
    return contrast;
}

/// Halfway between `pixel` and where it lands when `mean` +/- `contrast` is spread over 0..255.
uint8_t normalised(int pixel, int mean, int contrast) {
    const int low = mean - contrast;
    const int high = mean + contrast;
    const auto stretched = [&]() -> int {
        if (contrast == 0) return pixel;
        if (pixel <= low) return 0;
        if (pixel >= high) return 255;
        if (low <= 0 && high >= 255) return pixel;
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
    const Divisor byRange = exactDivisor(std::max(lightest - darkest, 1));
    for (uint8_t& pixel : image.pixels())
        pixel = static_cast<uint8_t>(byRange.divide((pixel - darkest) * 255));
}

RowImage windowMeans(const RowImage& image, int radius) {
    return dividedWindowSums(image, radius, exactDivisor);
}

RowImage boxMean9(const RowImage& image) { return dividedWindowSums(image, 4, nineByNineDivisor); }

void normaliseLocalContrast(RowImage& means, const RowImage& pixels, const RowImage& field) {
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
