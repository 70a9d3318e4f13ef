#pragma once

#include "primary_engine/matching/pair_table/match_result.h"

/// Turns the matcher's index pairs, in which a minutia can have several partners, into one-to-one pairs.
namespace primary {

enum class PairSide { kProbe, kGallery };

/// The position of the first pair that has minutia `index` on `side`, or -1.
int findIndexInList(const PairList& list, int index, PairSide side);

/// Removes the pair at `position`, keeping the order of the others, and returns it.
IndexPair removeIndexPair(PairList& list, int position);

/// Moves every pair that shares a minutia with another from `pairs` to `conflicts`. Returns whether there
/// were any.
bool takeConflicts(PairList& pairs, PairList& conflicts);

/// Unites the pairs of a comparison and of its reverse, as far as a list holds them. Afterwards both lists
/// have the undisputed pairs of the union and both conflict lists the others, each from its own probe's side.
void mergePairLists(PairList& forward, PairList& reverse, PairList& forwardConflicts,
                    PairList& reverseConflicts);

}  // namespace primary
