#include "primary_engine/matching/fusion/pair_lists.h"

#include <utility>

namespace primary {
namespace {

PairList reversed(PairList list) {
    std::swap(list.probe, list.gallery);
    return list;
}

/// Moves the pairs from position `from` on that share a minutia with `pair`. Returns whether there were any.
bool takeRivals(IndexPair pair, int from, PairList& pairs, PairList& conflicts) {
    const int countBefore = pairs.pairCount;
    for (int k = from; k < pairs.pairCount;) {
        if (pairs[k].probe == pair.probe || pairs[k].gallery == pair.gallery) {
            conflicts.add(removeIndexPair(pairs, k));
        } else {
            ++k;
        }
    }
    return pairs.pairCount < countBefore;
}

}  // namespace

int findIndexInList(const PairList& list, int index, PairSide side) {
    const auto& indices = side == PairSide::kProbe ? list.probe : list.gallery;
    for (int k = 0; k < list.pairCount; ++k) {
        if (indices[k] == index) return k;
    }
    return -1;
}

IndexPair removeIndexPair(PairList& list, int position) {
    const IndexPair removed = list[position];
    --list.pairCount;
    for (int k = position; k < list.pairCount; ++k) {
        list.probe[k] = list.probe[k + 1];
        list.gallery[k] = list.gallery[k + 1];
    }
    return removed;
}

bool takeConflicts(PairList& pairs, PairList& conflicts) {
    conflicts.pairCount = 0;
    for (int k = 0; k < pairs.pairCount;) {
        if (takeRivals(pairs[k], k + 1, pairs, conflicts)) {
            conflicts.add(removeIndexPair(pairs, k));
        } else {
            ++k;
        }
    }
    // A pair whose only rival had already gone when its turn came is in conflict all the same.
    for (int k = 0; k < conflicts.pairCount; ++k) takeRivals(conflicts[k], 0, pairs, conflicts);
    return conflicts.pairCount > 0;
}

void mergePairLists(PairList& forward, PairList& reverse, PairList& forwardConflicts,
                    PairList& reverseConflicts) {
    for (int k = 0; k < forward.pairCount; ++k) reverse.add(forward[k].reversed());
    takeConflicts(reverse, reverseConflicts);
    forward = reversed(reverse);
    forwardConflicts = reversed(reverseConflicts);
}

}  // namespace primary
