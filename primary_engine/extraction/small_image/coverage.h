#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/small_image/label_map.h"
#include "primary_engine/extraction/small_image/singular_points.h"

namespace primary::small_image {

/// The share, 0..255, of the finger within 63 pixels of its singular points (else of the middle of the image)
/// where traced and untraced pixels meet. It grows with the number of ridges there.
int measureCoverage(const SgPointSet& points, const RowImage& field, const LabelMap& labels);

}  // namespace primary::small_image
