#pragma once

#include <span>

#include "primary_engine/common/row_image.h"

namespace primary::small_image {

/// Replaces each value by the mean, rounded down, of those within two places of it.
void movingMean5(std::span<int> values);

/// A new field: 0 on the finger and kBackground around it. The finger is taken to be one area with contrast,
/// bounded by a rectangle and, within that, by a left and a right edge in each band of 16 rows.
RowImage segmentFingerArea(const RowImage& image);

}  // namespace primary::small_image
