#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "second_engine/matching/matcher/hypotheses.h"

/// Lets the shortlisted hypotheses correct and strengthen each other through their neighbours.
namespace tevKNL::matcher {

/// The vectors that the rotation vote is built for: of four lanes on any processor this runs on, or of
/// eight where the processor has them. Both give the same rotations.
enum class VectorWidth { kNarrow, kWide };

/// The widest vectors that this processor runs.
VectorWidth widestVectors();

/// The middle of the first run of the highest vote.
inline int plateauCentre(std::span<const int> votes) {
    // The first place of the highest vote holds the largest key: its vote above it, and below that the
    // distance from the place to the end, so that of equal votes the earlier place wins.
    int64_t largest = INT64_MIN;
    for (size_t place = 0; place < votes.size(); ++place)
        largest = std::max(largest, int64_t{votes[place]} << 32 | static_cast<int64_t>(votes.size() - place));
    const size_t first = votes.size() - static_cast<uint32_t>(largest);
    size_t end = first + 1;
    while (end < votes.size() && votes[end] == votes[first]) ++end;
    return static_cast<int>(first + (end - first) / 2);
}

/// Turns each hypothesis by up to 10 steps, to where the positions of its neighbours agree best. The
/// directions of two minutiae alone give the rotation only roughly. The first runs at the widest vectors
/// there are; the second at `width`, which this processor must run.
void refineRotations(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses);
void refineRotations(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses, VectorWidth width);

/// Weighs each neighbour pair anew, 0..128, by how well its own hypothesis fits the one it belongs to.
void nbrSupport(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses);

/// Sets the similarity of each hypothesis, which is also its weight on the shortlist: three times over, it
/// gains from those of its neighbour pairs.
void relaxScores(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses);

}  // namespace tevKNL::matcher
