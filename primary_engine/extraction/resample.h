#pragma once

#include <cstdint>

#include "primary_engine/common/row_image.h"

/// Scaling by nearest neighbour: each pixel takes the source pixel under its top left corner. A flat image is
/// a caller's block of pixels, row after row. Nothing is allocated, and an empty source writes nothing.
namespace primary {

void resampleFlatToFlat(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* target,
                        int targetWidth, int targetHeight);

inline void resampleFlatToRows(const uint8_t* source, int width, int height, RowImage& target) {
    resampleFlatToFlat(source, width, height, target[0], target.width(), target.height());
}

inline void resampleRowsToFlat(const RowImage& source, uint8_t* target, int width, int height) {
    resampleFlatToFlat(source[0], source.width(), source.height(), target, width, height);
}

inline void resampleRowsToRows(const RowImage& source, RowImage& target) {
    resampleRowsToFlat(source, target[0], target.width(), target.height());
}

}  // namespace primary
