#pragma once

#include "primary_engine/matching/pair_table/match_area.h"
#include "primary_engine/matching/pair_table/match_result.h"

/// The pair-table matcher. Both operations need `params.workspace`, and can throw std::bad_alloc.
namespace primary {

/// Compares two prepared sides, and moves the gallery onto the probe as it goes. Returns the calibrated
/// score, typically 0..1000, or 0 as soon as it is clear that the score will stay below `threshold`.
/// `result` may be null; it receives the alignment and the pairs as far as the comparison got, not the score.
int minuMatch(const MatchArea& probe, MatchArea& gallery, int threshold, MatchResult* result,
              const MatchParams& params);

/// One pass: copies `gallery` into the workspace's `aligned` area, prepares it there and calls minuMatch.
int matchPass(const MatchArea& probe, const FtrSet& gallery, int threshold, MatchResult* result,
              const MatchParams& params);

}  // namespace primary
