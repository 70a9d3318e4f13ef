/*
 * Smooths a grey image and evens out its contrast with sliding window sums. The two means work in
 * place, and one of them can supply the local mean that the contrast stretch expects in its
 * target. The stretch then sums up how far the pixels lie from that mean and replaces the mean,
 * row by row, by the stretched pixel. Rows are taken from the top, one step of the window sums for
 * each.
 */
#include "primary_engine/extraction/stages/grey_filters.h"

#include "primary_engine/extraction/stages/window_sums.h"

namespace primary {
namespace {

/// How many of a position and its two neighbours lie in 0..size-1.
int sideAround(int at, int size) { return 1 + (at > 0 ? 1 : 0) + (at < size - 1 ? 1 : 0); }

// Maps low..high to 0..255 and clamps what lies beyond. For pixel 110, mean 100 and deviation 20,
// the range is 80..120, and 30 * 255 / 40 gives 191. Near black or white the range is cut off:
// mean 10 and deviation 20 give 0..30.
uint8_t stretched(uint8_t pixel, uint8_t mean, uint8_t deviation) {
    const auto low = static_cast<uint8_t>(mean - lesser(deviation, mean));
    const auto high = static_cast<uint8_t>(mean + lesser(deviation, static_cast<uint8_t>(255 - mean)));
    const auto range = static_cast<uint8_t>(high - low);
    const auto above = static_cast<uint8_t>(greater(lesser(pixel, high), low) - low);
    // Numbers this small divide exactly as floats.
    const float scaled = static_cast<float>(above) * 255 / static_cast<float>(atLeastOne(range));
    // With a deviation of 0 there is no range to stretch, and the pixel stays. The divisor is at
    // least 1 because the quotient is worked out in that case too.
    return choose(range == 0, pixel, static_cast<uint8_t>(scaled));
}

}  // namespace

void mean3x3(RowImage& image) {
    const int width = image.width();
    // Without columns, the repair of the first and last column below would write outside the row.
    if (width == 0) return;
    Sums3x3 windows{image};
    for (int y = 0; y < image.height(); ++y) {
        const uint16_t* sums = windows.next();
        uint8_t* row = image[y];
        const int rows = sideAround(y, image.height());
        const auto clippedMean = [&](int x) {
            return static_cast<uint8_t>(sums[x] / (rows * sideAround(x, width)));
        };
        if (rows == 3) {
            // Dividing by the constant 9 is right for all but the two end columns, whose windows
            // hold only 6 pixels, or 3 if the image is one pixel wide. They are done again from
            // the sums, which are still intact.
            for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(sums[x] / 9);
            for (const int x : {0, width - 1}) row[x] = clippedMean(x);
        } else {
            for (int x = 0; x < width; ++x) row[x] = clippedMean(x);
        }
    }
}

void boxMean(RowImage& image, int radius) {
    const int width = image.width();
    WindowSums sums{image, radius};
    for (int y = 0; y < image.height(); ++y) {
        const WindowRow windows = sums.next(image);
        uint8_t* row = image[y];
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(windows.mean(x));
    }
}

void contrastStretch(const RowImage& source, RowImage& target, int radius) {
    const int width = source.width();
    // Reads the local means out of `target`, so a row there may be overwritten only after its
    // deviations have been taken. For the same reason `source` and `target` must be different
    // images of equal size.
    const auto deviationsOf = [&](int y, WindowSums::Value* values) {
        const uint8_t* pixels = source[y];
        const uint8_t* means = target[y];
        for (int x = 0; x < width; ++x) values[x] = absDiff(pixels[x], means[x]);
    };
    WindowSums sums{source, radius};
    for (int y = 0; y < source.height(); ++y) {
        const WindowRow deviations = sums.next(deviationsOf);
        const uint8_t* pixels = source[y];
        uint8_t* row = target[y];
        for (int x = 0; x < width; ++x)
            row[x] = stretched(pixels[x], row[x], static_cast<uint8_t>(deviations.mean(x)));
    }
}

}  // namespace primary
