#pragma once

#include "primary_engine/matching/packed/evidence.h"
#include "primary_engine/matching/packed/match_pairs.h"

/// Adjustments of a score by the cores and deltas of the overlaid prints. Each returns the new score.
namespace primary::packed {

/// Lowers it for singular points that lie differently, and raises it a little for deltas that lie alike.
int singularAdjust(int score, const Overlay& overlay, const Evidence& e);

/// Lowers it when cores coincide although coverage and ridge flow differ.
int coreProximityPenalty(int score, const Overlay& overlay, const Evidence& e);

/// Lowers it for unmatched minutiae 13..49 pixels from a core that both prints share.
int coreRegionPenalty(int score, const Overlay& overlay);

}  // namespace primary::packed
