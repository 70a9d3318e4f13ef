#pragma once

#include "primary_engine/common/row_image.h"

namespace primary {

/// If `at` is a junction, removes one flaw of thinning that starts there: a small loop, a triangle of three
/// junctions, a rung between two ridges, or a short link where two ridges touch.
void repairJunction(RowImage& skeleton, Point at);

/// repairJunction, row by row, over the foreground of `field` at least 21 pixels from the edges.
void repairSkeleton(RowImage& skeleton, const RowImage& field);

}  // namespace primary
