#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"

namespace primary::small_image {

/// How much the grey values of an area vary along 0, 45, 90 and 135 degrees, per pixel of distance.
using Variations = std::array<int, 4>;

/// The orientation 0..119 of least variation, or kNoOrientation when there is none.
int calmestOrientation(const Variations& variations);

/// Writes the orientation of `image` into the finger area of `field`, whose outline it snaps to blocks of
/// 2 x 2 pixels. Returns the coherence of each block: 0 for background or no orientation, up to 240.
RowImage estimateOrientation(RowImage& field, const RowImage& image);

/// As estimateOrientation, without the coherence.
void orientationFromBinary(RowImage& field, const RowImage& binary);

/// The value at the middle of each whole cell of a field of at most 400 x 400 pixels.
TaggedGrid sampleOrtGrid(const RowImage& field);

}  // namespace primary::small_image
