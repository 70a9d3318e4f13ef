#pragma once

#include "primary_engine/common/row_image.h"

namespace primary::small_image {

/// Sets each pixel of the finger in `binary` to kRidge where `grey` is darker than the average of its 7 x 7
/// and 15 x 15 means, else to kValley. The background of `binary` stays.
void binariseByLocalMeans(const RowImage& field, RowImage& binary, const RowImage& grey);

/// Makes valley where more than four and a half pixels' worth of the 3 x 3 window is white, else ridge. The
/// first row and the first column stay.
void majorityFilter3(RowImage& binary);

/// Turns into ridge each enclosed valley region of at most 20 pixels whose top row touches the finger.
void fillSmallWhiteHoles(const RowImage& field, RowImage& binary);

}  // namespace primary::small_image
