/*
 * Turns grey images into ridge and valley pixels by comparing each pixel with the means of windows
 * that move down the image row by row. Except in binarizeTwoWindow, the result overwrites the
 * source, so the sums for a row must be taken before that row is written.
 */
#include "primary_engine/extraction/stages/binarization.h"

#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/window_sums.h"

namespace primary {
namespace {

constexpr uint8_t ridgeIf(bool dark) { return dark ? kRidge : kValley; }

/// `pixel < windows.mean(x)`, without the division.
bool isBelowMean(int pixel, const WindowRow& windows, int x) {
    // A pixel is below the rounded-down mean exactly when pixel + 1 is at most sum / area. For an
    // area of 9 and a sum of 905 the mean is 100: 99 gives 900 and is below, 100 gives 909 and is
    // not.
    return (pixel + 1) * windows.area(x) <= windows.sum(x);
}

// `__restrict` promises that `row` overlaps nothing else used here, so the densities must not
// share memory with the image.
void binarizeRow(uint8_t* __restrict row, const uint8_t* densities, int width, DensityWindows limits,
                 WindowRow small, WindowRow middle, WindowRow large) {
    for (int x = 0; x < width; ++x) {
        const uint8_t bySmall = ridgeIf(isBelowMean(row[x], small, x));
        const uint8_t byMiddle = ridgeIf(isBelowMean(row[x], middle, x));
        const uint8_t byLarge = ridgeIf(isBelowMean(row[x], large, x));
        row[x] = choose(densities[x] >= limits.high, bySmall,
                        choose(densities[x] >= limits.low, byMiddle, byLarge));
    }
}

}  // namespace

void binarizeLocalMean(RowImage& image, int radius) {
    const int width = image.width();
    WindowSums sums{image, radius};
    for (int y = 0; y < image.height(); ++y) {
        const WindowRow windows = sums.next(image);
        uint8_t* row = image[y];
        for (int x = 0; x < width; ++x) row[x] = ridgeIf(isBelowMean(row[x], windows, x));
    }
}

void binarizeTwoWindow(const RowImage& source, RowImage& out, int smallRadius, int largeRadius) {
    const int width = source.width();
    WindowSums smallSums{source, smallRadius};
    WindowSums largeSums{source, largeRadius};
    for (int y = 0; y < source.height(); ++y) {
        const WindowRow small = smallSums.next(source);
        const WindowRow large = largeSums.next(source);
        const uint8_t* pixels = source[y];
        uint8_t* row = out[y];
        // Means of 100 and 121 give a threshold of 110 after the shift, so 109 becomes ridge and
        // 110 valley.
        for (int x = 0; x < width; ++x) row[x] = ridgeIf(pixels[x] < (small.mean(x) + large.mean(x)) >> 1);
    }
}

void binarizeByDensity(RowImage& image, const RowImage& density, const DensityWindows& windows) {
    WindowSums small{image, windows.smallRadius};
    WindowSums middle{image, windows.middleRadius};
    WindowSums large{image, windows.largeRadius};
    for (int y = 0; y < image.height(); ++y) {
        // The three windows advance as the arguments are evaluated, before the row is overwritten.
        // Each has its own state, so the order among them does not matter.
        binarizeRow(image[y], density[y], image.width(), windows, small.next(image), middle.next(image),
                    large.next(image));
    }
}

void majority3x3(RowImage& binary) {
    constexpr int kMidGreySum = 9 * 128;
    const int width = binary.width();
    Sums3x3 windows{binary};
    for (int y = 0; y < binary.height(); ++y) {
        const uint16_t* sums = windows.next();
        uint8_t* row = binary[y];
        std::fill_n(row, width, kValley);
        // Skipped only after next() has been called, so that the sums stay in step with `y`. The
        // fill above has already made this row part of the frame.
        if (y == 0 || y == binary.height() - 1) continue;
        for (int x = 1; x < width - 1; ++x) row[x] = ridgeIf(sums[x] < kMidGreySum);
    }
}

}  // namespace primary
