#pragma once

#include "primary_engine/common/row_image.h"

/// From grey to binary: a pixel is ridge when it is darker than the mean of a window around it.
namespace primary {

void binarizeLocalMean(RowImage& image, int radius);

/// Writes to `out`, of the same size, comparing each pixel with the average of two windows' means.
void binarizeTwoWindow(const RowImage& source, RowImage& out, int smallRadius, int largeRadius);

/// The window that suits each ridge density: the closer the ridges lie, the smaller it is.
struct DensityWindows {
    uint8_t high;  ///< From this density up, `smallRadius`.
    uint8_t low;   ///< Below this one, `largeRadius`.
    int smallRadius;
    int middleRadius;
    int largeRadius;
};

void binarizeByDensity(RowImage& image, const RowImage& density, const DensityWindows& windows);

/// Gives each pixel of a binary image the value of most of its 3 x 3 pixels, and the image a white frame.
void majority3x3(RowImage& binary);

}  // namespace primary
