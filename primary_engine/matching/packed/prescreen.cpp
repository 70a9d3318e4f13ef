/*
 * Scores roughly how well two prints fit, without a vote of pairs. When both have cores, each core
 * of one is laid on each core of the other and the best similarity of the minutiae around them
 * counts; otherwise the whole minutia lists are aligned coarsely.
 */
#include "primary_engine/matching/packed/prescreen.h"

#include <algorithm>

#include "primary_engine/matching/packed/alignment_search.h"
#include "primary_engine/matching/packed/list_comparison.h"
#include "primary_engine/matching/packed/singular_points.h"
#include "primary_engine/matching/packed/transforms.h"

namespace primary::packed {

int coreAlignScore(const TaggedFtrSet& probe, const TaggedFtrSet& candidate) {
    constexpr int kWanted = 5;
    int best = 0;
    for (const TaggedSgPoint& probeCore : coresOf(probe.singular)) {
        const MinuList probeNear = minutiaeAround(probeCore.position(), probe.minu, kWanted);
        for (const TaggedSgPoint& core : coresOf(candidate.singular)) {
            // Gathered anew for each probe core, because the rotation changes the list in place.
            MinuList laid = minutiaeAround(core.position(), candidate.minu, kWanted);
            rotateMinuListTrunc(laid, layOnto(core, probeCore));
            best = std::max(best, minuListSimilarity(probeNear, laid));
        }
    }
    return best;
}

int prescreenScore(const TaggedFtrSet& candidate, const TaggedFtrSet& probe) {
    if (candidate.minu.size() < 3 || probe.minu.size() < 3) return 0;
    if (coresOf(candidate.singular).empty() || coresOf(probe.singular).empty())
        return coarseAlign(candidate.minu, probe.minu);
    // The order of the arguments is swapped: here the candidate is laid on the probe.
    return coreAlignScore(probe, candidate);
}

}  // namespace primary::packed
