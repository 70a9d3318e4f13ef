#pragma once

#include "primary_engine/matching/packed/evidence.h"
#include "primary_engine/matching/packed/match_pairs.h"

/// Penalties for good minutiae that found no partner although the other print covers their place. Each
/// returns the new score.
namespace primary::packed {

/// Applies unmatchedNearPenalty and missingNearPairsPenalty, each unless the evidence is strong enough
/// without it.
int unmatchedPenalty(int score, const Overlay& overlay, const Evidence& e);

/// Charges for each good unmatched minutia of the first print: the weaker the evidence, the more.
int unmatchedNearPenalty(int score, const Overlay& overlay, const Evidence& e);

/// Takes a tenth for each excellent minutia, in either print, that lies by two close matches and is absent
/// from the other print.
int missingNearPairsPenalty(int score, const Overlay& overlay);

// The pass does not use the next two. Both charge for three or more good minutiae that lie among the matched
// ones and have no like in the other print.

/// Only for matches of excellent quality.
int unmatchedInHullPenalty(int score, const Overlay& overlay);

/// Only for a score near `threshold` with weak evidence.
int unmatchedInHullPenalty2(int score, const Overlay& overlay, const Evidence& e, int threshold);

}  // namespace primary::packed
