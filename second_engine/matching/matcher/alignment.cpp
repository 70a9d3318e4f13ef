/*
 * Turns the rotation hypotheses for prints A and B into one rigid alignment with the pairs that
 * back it. The steps share one Alignment and depend on their order: selectAlignment sets the
 * reference, rotation, centre, pairs and probes, pairShifts derives shifts and gradients from
 * them, and checkSupport weighs those shifts against the probes. A false result from the first or
 * the last means that the quorum was missed.
 */
#include "second_engine/matching/matcher/alignment.h"

#include <algorithm>

namespace tevKNL::matcher {
namespace {

using Candidates = BoundedList<WeightedPair, kMaxAlignmentCandidates>;

/// The most similar pairs, best first.
Candidates bestCandidates(const PairList& pairs) {
    BestOf<WeightedPair, kMaxAlignmentCandidates> best;
    for (const WeightedPair& pair : pairs) best.offer(pair, pair.weight);
    Candidates candidates = best.items();
    // BestOf overwrites places as better pairs arrive, so its items are not in order of merit; the
    // stable sort keeps the place order among equal weights.
    std::ranges::stable_sort(candidates, std::greater{}, &WeightedPair::weight);
    return candidates;
}

/// There must be a pair.
Point weightedCentroid(const MatchSide& b, const PairList& pairs) {
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t total = 0;
    for (const WeightedPair& pair : pairs) {
        sumX += pair.weight * b.minutia(pair.b).x;
        sumY += pair.weight * b.minutia(pair.b).y;
        total += pair.weight;
    }
    // Weights 3 and 1 at x 100 and 200 give 500 / 4 = 125. The weights must not sum to 0.
    return {static_cast<int32_t>(sumX / total), static_cast<int32_t>(sumY / total)};
}

}  // namespace

bool selectAlignment(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses, int quorum,
                     Alignment& alignment) {
    const PairList pairs = greedyPairs(hypotheses.shortlist);
    hypotheses.shortlist.clear();
    if (pairs.empty()) return false;

    const Candidates candidates = bestCandidates(pairs);
    const std::optional<int> winner = voteAlignment(a, b, hypotheses, candidates, quorum, alignment.probes);
    if (!winner) return false;

    // The winner is an index into the same sorted candidates that were given to the vote.
    alignment.reference = candidates[*winner];
    alignment.rotation = hypotheses[alignment.reference].rotation;
    alignment.centre = weightedCentroid(b, pairs);
    alignment.pairs.clear();
    for (const WeightedPair& pair : pairs) {
        alignment.pairs.append({.pair = pair, .shift = {}, .gradient = {}, .trust = 1});
    }
    return true;
}

void pairShifts(const MatchSide& a, const MatchSide& b, const Hypotheses& hypotheses, Alignment& alignment) {
    const auto shiftOf = [&](const WeightedPair& pair) {
        return a.position(pair.a) - rotateAbout(b.position(pair.b), alignment.rotation, alignment.centre);
    };
    alignment.shift = shiftOf(alignment.reference);
    const Cell referenceCell = cellOf(b.position(alignment.reference.b), b.grid);

    for (AlignedPair& aligned : alignment.pairs) {
        aligned.shift = shiftOf(aligned.pair);
        const int turn =
            signedTurn(directionDifference(hypotheses[aligned.pair].rotation, alignment.rotation));
        // A pair turned further than this still has its shift, but keeps the zero gradient from
        // selectAlignment.
        if (std::abs(turn) > imgStd::kQuarterTurn) continue;

        const Cell cell = cellOf(b.position(aligned.pair.b), b.grid);
        // At least 1, so that pairs in the reference's own cell do not divide by zero. A turn of
        // 12 over 4 cells gives 3 per cell.
        const auto cells = static_cast<float>(std::max(cellDistance(cell, referenceCell), 1));
        const Point drift = aligned.shift - alignment.shift;
        aligned.gradient = {.rotation = static_cast<float>(turn) / cells,
                            .dx = static_cast<float>(drift.x) / cells,
                            .dy = static_cast<float>(drift.y) / cells};
    }
}

bool checkSupport(Alignment& alignment, int quorum) {
    // The shift that each probe with a consensus asks for.
    BoundedList<Point, std::tuple_size_v<Probes>> wanted;
    for (const ProbePoint& probe : alignment.probes) {
        if (probe.weight == 0) continue;
        wanted.append(probe.consensus - rotateAbout(probe.position, alignment.rotation, alignment.centre));
    }

    // With two probes the bar is 256, so a support of 43 (258) stays and 42 (252) goes. Without
    // any consensus the bar is 0 and the support too, which leaves just the reference.
    alignment.pairs.removeIf([&](const AlignedPair& aligned) {
        int support = 0;
        for (const Point shift : wanted) {
            const Point miss = aligned.shift - shift;
            if (isShorterThan(miss, 95)) support += falloff(31, lengthOf(miss) / 3);
        }
        // A pair stays on more than a sixth of the support it could have.
        return aligned.pair.b != alignment.reference.b && 6 * support <= 128 * wanted.size();
    });
    return alignment.pairs.size() >= quorum;
}

}  // namespace tevKNL::matcher
