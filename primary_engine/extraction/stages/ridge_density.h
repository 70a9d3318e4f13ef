#pragma once

#include "primary_engine/common/row_image.h"

/// How close the ridges lie, measured as the share 0..255 of the foreground that is on the edge of a ridge.
/// The outermost pixels of the image do not count, and no foreground gives 0.
namespace primary {

/// Replaces each pixel of a binary image by that share in its window, corrected for the ridge orientation.
void ridgeDensityMap(RowImage& binary, const RowImage& field, int radius);

/// That share in the whole of a binary image.
uint8_t ridgeEdgeRatio(const RowImage& binary, const RowImage& field);

}  // namespace primary
