#pragma once

#include "primary_engine/matching/packed/match_pairs.h"
#include "primary_engine/matching/packed/pass_side.h"
#include "primary_engine/matching/packed/transform_estimate.h"

/// From the candidates to the matched minutiae, once the first print lies on the second.
namespace primary::packed {

/// Cuts both sides down to the cells that their grids share, and drops the candidates that lose a pair. False
/// when a side is left without pairs.
bool filterCandidates(CandidateList& candidates, PassSide& first, PassSide& second);

/// Whether both ends of a candidate coincide. More slack is given far from `centroid`, where skin stretches.
bool candidateConsistent(const VoteCandidate& candidate, const PassSide& first, const PassSide& second,
                         Point centroid);

/// Groups the candidates that compete for a pair, so that no pair counts twice, and returns the weight that
/// the groups add up to. The earliest candidate of each group gives its minutiae to `pairs`.
int consolidate(CandidateList candidates, const PassSide& first, const PassSide& second,
                TaggedMatchPairs& pairs);

}  // namespace primary::packed
