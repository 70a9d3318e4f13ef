#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/small_image/singular_points.h"

namespace primary::small_image {

/// Six times the distance from ridge to ridge, measured over up to six ridges of the binary image across the
/// orientation at `point`; 0 when there are too few.
int ridgePeriodAt(Point point, const RowImage& binary, const RowImage& field);

/// The mean ridgePeriodAt of up to nine points around the middle of the image, at most 120; 0 when it can be
/// measured nowhere.
int measureRidgeDensity(const RowImage& binary, const RowImage& field, const SgPointSet& points);

}  // namespace primary::small_image
