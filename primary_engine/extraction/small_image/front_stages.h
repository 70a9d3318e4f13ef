#pragma once

#include "primary_engine/common/row_image.h"

namespace primary::small_image {

struct BinaryPrint {
    RowImage binary;     ///< kRidge or kValley.
    RowImage coherence;  ///< Of the orientation, at half the resolution.
    RowImage enhanced;   ///< The grey image that was made binary.
};

/// The road from a lightly smoothed image to its ridges, which extraction and rating share. `field` holds the
/// finger area and receives a first orientation.
BinaryPrint binarisePrint(const RowImage& image, RowImage& field);

}  // namespace primary::small_image
