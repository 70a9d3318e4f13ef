#pragma once

#include <algorithm>

#include "common/bounded_list.h"
#include "primary_engine/common/hull.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"
#include "primary_engine/matching/packed/transforms.h"

namespace primary::packed {

using IndexList = common::BoundedList<int, MinuList::kCapacity>;

/// The minutiae that a pass has matched: `firstIdx[k]` with `secondIdx[k]`, none of them twice.
struct TaggedMatchPairs {
    Transform transform;
    IndexList firstIdx;
    IndexList secondIdx;
};

/// One print after matching, sorted out for the rules that judge the result. It refers to its arguments.
struct MatchedPrint {
    MatchedPrint(const TaggedFtrSet& print, const IndexList& matchedIndexes);

    [[nodiscard]] int quality() const { return set.minu.meanQuality; }

    const TaggedFtrSet& set;
    const IndexList& indexes;
    MinuList matched;    ///< In the order of the pairs.
    MinuList unmatched;  ///< In the order of the print.
    HullPoly hull;       ///< Of all its minutiae; without vertices when they span no area.
};

/// The first print laid on the second, with their matched minutiae.
struct Overlay {
    Overlay(const TaggedFtrSet& laid, const TaggedFtrSet& base, const TaggedMatchPairs& pairs)
        : first{laid, pairs.firstIdx}, second{base, pairs.secondIdx}, rotation{pairs.transform.rotation} {}

    [[nodiscard]] int pairCount() const { return first.matched.size(); }
    [[nodiscard]] int worseQuality() const { return std::min(first.quality(), second.quality()); }
    [[nodiscard]] int betterQuality() const { return std::max(first.quality(), second.quality()); }
    [[nodiscard]] bool hasHulls() const { return first.hull.count > 0 && second.hull.count > 0; }

    /// The lower quality of the two minutiae of a matched pair.
    [[nodiscard]] int pairQuality(int pair) const {
        return std::min(first.matched[pair].quality, second.matched[pair].quality);
    }

    /// Whether two matched pairs lie closer than `distance` to each other in both prints.
    [[nodiscard]] bool pairsCloserThan(int a, int b, int distance) const {
        return closerThan(first.matched[a], first.matched[b], distance) &&
               closerThan(second.matched[a], second.matched[b], distance);
    }

    /// Whether one print is of class `code` and the other of class 4 or 5.
    [[nodiscard]] bool pairsClassWith4Or5(int code) const;

    MatchedPrint first;
    MatchedPrint second;
    int rotation;
};

/// Whether a minutia of `list`, other than number `skip`, is closer to `minutia` than `radius` pixels and
/// `dirTol` steps.
bool hasSimilarMinu(const TaggedMinu& minutia, const MinuList& list, int radius, int dirTol, int skip = -1);

}  // namespace primary::packed
