#pragma once

#include "primary_engine/common/row_image.h"

namespace primary::small_image {

/// `image` smoothed along the ridges. One pixel of each 2 x 2 block is filtered, where it has an orientation,
/// and the others are interpolated. A frame of about six pixels stays as it is.
RowImage smoothAlongOrientation(const RowImage& image, const RowImage& field);

}  // namespace primary::small_image
