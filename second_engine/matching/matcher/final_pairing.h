#pragma once

#include "second_engine/matching/matcher/comparison.h"

namespace tevKNL::matcher {

/// Pairs the minutiae of A one to one with those of the warped B that lie on them. False, and no pairs, when
/// there would be fewer than three.
bool finalPairing(Comparison& comparison);

/// Makes `list` the final pairs, without corrections.
void setFinalPairs(Comparison& comparison, const PairList& list);

/// The partners of the minutiae of A, for those whose quality is not 0.
Partners invertFinalPairs(const MatchSide& a, const PairList& list);

/// Corrects the rotation of each final pair by up to `range` (0..120) steps, towards the directions of its
/// own minutiae and of its final neighbour pairs. Those that are `tolerance` (0..120) steps off have no say.
void finalRotCorrection(Comparison& comparison, int range, int tolerance);

/// Corrects the shift of each final pair by the mean residual of itself and those of its final neighbour
/// pairs that miss by less than `tolerance` in x and in y.
void finalShiftCorrection(Comparison& comparison, Point tolerance);

}  // namespace tevKNL::matcher
