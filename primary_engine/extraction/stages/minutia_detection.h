#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/ftr_set.h"

/// Finding the minutiae of a skeleton. These operations trace it, and leave it as it was.
namespace primary {

// In place of a direction, for a minutia that is to be dropped.
constexpr int kNoClearDirection = -20;
constexpr int kBranchTooShort = -666;

/// The direction from an ending into its ridge, or kNoClearDirection when that has no 20 plain pixels.
int minuEndingDir(RowImage& skeleton, Point ending);

/// The direction in which a fork opens, midway between its two closest branches; kBranchTooShort when a
/// branch has no 10 pixels; kNoClearDirection when two point the same way, or all lie within a quarter turn.
int minuBifurcationDir(RowImage& skeleton, Point junction);

/// How much the orientations within 10 pixels differ from that at a pixel: 0 not at all, 255 by right angles.
int deviationAt(const RowImage& field, Point at);

/// Replaces `minutiae` by the first 128 endings and junctions of the foreground, row by row, those without a
/// direction included.
void detectMinutiae(RowImage& skeleton, const RowImage& field, FtrMinutiae& minutiae);

}  // namespace primary
