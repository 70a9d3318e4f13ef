#pragma once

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
int plateauCentre(std::span<const int> votes);

/// Turns each hypothesis by up to 10 steps, to where the positions of its neighbours agree best.
/// The directions of two minutiae alone give the rotation only roughly.
void refineRotations(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses);
void refineRotations(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses, VectorWidth width);

/// Weighs each neighbour pair anew, 0..128, by how well its own hypothesis fits the one it belongs to.
void nbrSupport(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses);

/// Sets the similarity of each hypothesis, which is also its weight on the shortlist: three times over, it
/// gains from those of its neighbour pairs.
void relaxScores(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses);

}  // namespace tevKNL::matcher
