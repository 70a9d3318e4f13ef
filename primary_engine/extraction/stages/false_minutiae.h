#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/ftr_set.h"

namespace primary {

// In place of its direction, why a minutia is false.
constexpr int kCrowdedMinutia = -15;
constexpr int kFacingMinutia = -45;
constexpr int kMinutiaAtBorder = -25;
constexpr int kMinutiaWithoutRidges = -1;

/// Marks the minutiae that stand in a crowd, that face another at very short range (if `removeClosePairs`),
/// that lie near the background or the edge, or around which `grey` shows no ridges (unless that is null).
void filterFalseMinutiae(const RowImage* grey, const RowImage& field, FtrMinutiae& minutiae,
                         bool removeClosePairs);

/// Drops the minutiae with a negative direction; the others keep their order. `minuMatched` is not moved.
void compactMinutiae(FtrMinutiae& minutiae);

}  // namespace primary
