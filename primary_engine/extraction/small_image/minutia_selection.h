#pragma once

#include "primary_engine/common/minu_list.h"
#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/small_image/minu_cand.h"
#include "primary_engine/extraction/small_image/singular_points.h"

namespace primary::small_image {

/// Removes the candidates that mark a break in a ridge, crowd together, or lie at the edge of the finger or
/// at a core.
void removeFalseMinutiae(MinuCandList& candidates, const SgPointSet& points, const RowImage& field);

/// Whether two endings are the two sides of a small gap in one ridge.
bool isBrokenRidgePair(const MinuCand& a, const MinuCand& b);

/// Sets each quality to the mean coherence within 10 pixels. `coherence` has half the image's resolution.
void rateMinutiaQuality(MinuCandList& candidates, const RowImage& coherence);

/// Removes the pairs of weak candidates that lie close together and point in opposite directions, and all
/// that are marked as deleted.
void removeOpposedPairs(MinuCandList& candidates);

/// How much the orientation within 10 pixels differs from that at `point`: 0..127.
int orientationDeviation(Point point, const RowImage& field);

/// The 50 best of the rated candidates that are good enough, best first.
MinuList selectMinutiae(MinuCandList candidates, const RowImage& field);

}  // namespace primary::small_image
