#pragma once

#include "primary_engine/matching/packed/pair_vote.h"
#include "primary_engine/matching/packed/pass_side.h"

namespace primary::packed {

/// The memory of a pass: too much for the stack of a service thread. Nothing in it outlives the pass.
struct PassWorkspace {
    PassSide first;
    PassSide second;
    PairVote vote;
};

/// Lays `first` on `second` and scores the fit: 0 as soon as it is clear that `threshold` is out of reach.
/// Both must have passed checkTaggedFtrSet, with every direction below 240.
///
/// `alignCache` starts as 0 and carries the result of exhaustiveAlign from one pass over two prints to the
/// next.
int matchTaggedPass(const TaggedFtrSet& first, const TaggedFtrSet& second, int threshold, int& alignCache,
                    PassWorkspace& workspace);

}  // namespace primary::packed
