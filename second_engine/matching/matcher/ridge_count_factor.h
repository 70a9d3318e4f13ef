#pragma once

#include <optional>

#include "second_engine/matching/matcher/factors.h"

namespace tevKNL::matcher {

/// For each two minutiae with a ridge count, on which side of the first one's ridge the second lies.
void buildSideTable(const MatchSide& a, PairTable<uint8_t>& sides);

/// A minutia of uncertain type may sit one ridge further over in the other print, which adds one to its
/// counts on one side and takes one from those on the other. Finds the offsets that explain B's counts best.
/// Needs the side table.
void relaxRidgeOffsets(Comparison& comparison);

/// By how many ridges the counts between two final pairs differ after the offsets, when both are known.
std::optional<int> ridgeCountError(const Comparison& comparison, const WeightedPair& from,
                                   const WeightedPair& to);

/// 0..1.5, by how well the ridge counts of each pair and of the pairs near it agree. Needs the offsets.
PerMinutia ridgeAgreement(const Comparison& comparison);

/// Builds the ridge model and gives the agreement under it.
PerMinutia ridgeCountFactor(Comparison& comparison);

}  // namespace tevKNL::matcher
