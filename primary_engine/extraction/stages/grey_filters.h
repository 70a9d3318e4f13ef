#pragma once

#include "primary_engine/common/row_image.h"

/// Filters that prepare a grey image. A window of radius r is the square of side 2r + 1 around a pixel, as
/// far as it lies in the image; its mean is rounded down.
namespace primary {

/// Replaces each pixel by the mean of its window of radius 1.
void mean3x3(RowImage& image);

/// Replaces each pixel by the mean of its window.
void boxMean(RowImage& image, int radius);

/// `target` holds a local mean of `source` on entry. It receives `source` stretched so that the range of that
/// mean, plus and minus the window's mean deviation from it, fills 0..255.
void contrastStretch(const RowImage& source, RowImage& target, int radius);

}  // namespace primary
