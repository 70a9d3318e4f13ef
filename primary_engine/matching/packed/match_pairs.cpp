/*
 * Splits a print's minutiae into matched and unmatched and computes the hull of them all, so that
 * later rules need not work this out again. The matched lists of both prints keep the pair order,
 * so equal positions belong together.
 */
#include "primary_engine/matching/packed/match_pairs.h"

#include <bitset>

namespace primary::packed {

MatchedPrint::MatchedPrint(const TaggedFtrSet& print, const IndexList& matchedIndexes)
    : set{print}, indexes{matchedIndexes} {
    std::bitset<MinuList::kCapacity> isMatched;
    for (const int index : indexes) {
        matched.append(set.minu[index]);
        isMatched[index] = true;
    }
    for (int i = 0; i < set.minu.size(); ++i) {
        if (!isMatched[i]) unmatched.append(set.minu[i]);
    }
    hullOfMinuList(set.minu, hull);
}

bool Overlay::pairsClassWith4Or5(int code) const {
    const auto [low, high] = std::minmax(first.set.patternClass, second.set.patternClass);
    // `code` has to be the larger class: for code 7, classes 4 and 7 pass in either order.
    return high == code && (low == 4 || low == 5);
}

bool hasSimilarMinu(const TaggedMinu& minutia, const MinuList& list, int radius, int dirTol, int skip) {
    for (int i = 0; i < list.size(); ++i) {
        if (i != skip && closerThan(minutia, list[i], radius) && angleBetween(minutia, list[i]) < dirTol)
            return true;
    }
    return false;
}

}  // namespace primary::packed
