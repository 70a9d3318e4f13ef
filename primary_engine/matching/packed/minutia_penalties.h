#pragma once

#include "primary_engine/matching/packed/evidence.h"
#include "primary_engine/matching/packed/match_pairs.h"

/// Penalties for matched minutiae that differ in type, in place or in their surroundings. Each returns the
/// new score.
namespace primary::packed {

/// Whether there are matched pairs, and each joins two minutiae of one type.
bool allTypesAgree(const Overlay& overlay);

/// Lowers it when half or more of at least 5 pairs join an ending with a bifurcation.
int typeMismatchPenalty(int score, const Overlay& overlay);

/// Lowers it for each good pair, of fewer than 10, whose minutiae lie 8 pixels or more apart.
int displacedPairPenalty(int score, const Overlay& overlay, const Evidence& e);

/// The good unmatched minutiae of a print within 50 pixels of `centre`, but for any exactly there.
MinuList collectNeighbours(Point centre, const MatchedPrint& print);

/// False when one minutia of a matched pair has neighbours, and the other print covers their places and shows
/// none of them.
bool neighbourhoodConsistent(const Overlay& overlay, int pair);

/// Lowers it by the number of good pairs, of at most 13, whose neighbourhoods are inconsistent.
int neighbourhoodPenalty(int score, const Overlay& overlay);

// The pass does not use the next two.

/// Takes a quarter when two or more pairs join a minutia in a crowd with one that stands alone.
int isolatedMinuPenalty(int score, const Overlay& overlay);

/// Lowers it when three close pairs, of at most 10, form clearly different angles in the two prints.
int tripletConsistencyPenalty(int score, const Overlay& overlay);

}  // namespace primary::packed
