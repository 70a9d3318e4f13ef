#pragma once

#include <array>
#include <cstdint>

#include "common/bounded_list.h"
#include "primary_engine/matching/packed/pass_side.h"

namespace primary::packed {

/// The claim that a pair of one print is a pair of the other.
struct VoteCandidate {
    int16_t weight;  ///< 1..15
    int16_t secondRecord;
    int16_t firstRecord;
};

using RotationHistogram = std::array<uint32_t, kFullTurn>;

struct PairVote {
    common::BoundedList<VoteCandidate, 1000> candidates;  ///< Those of one second record follow one another.
    RotationHistogram rotations;  ///< The weight behind each turn from first to second.
    int sum;                      ///< Of the best weight that each second record found.
};

/// Whether both prints are clear enough for their finer evidence to be held against them.
inline bool bothClear(const TaggedFtrSet& first, const TaggedFtrSet& second) {
    return first.minu.meanQuality >= 35 && second.minu.meanQuality >= 35;
}

/// Compares each pair of `second` with the pairs of `first` that are of about its shape, until `vote` is
/// full.
void votePairs(PassSide& first, PassSide& second, PairVote& vote);

}  // namespace primary::packed
