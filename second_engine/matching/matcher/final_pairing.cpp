#include "second_engine/matching/matcher/final_pairing.h"

#include <vector>

#include "second_engine/matching/matcher/relaxation.h"

namespace tevKNL::matcher {
namespace {

constexpr int kMinFinalPairs = 3;
constexpr int kReach = 24;
constexpr int kAngleTolerance = 20;

int warpedAngleError(const Comparison& comparison, const WeightedPair& pair) {
    return directionDistance(comparison.a.minutia(pair.a).direction,
                             comparison.warpedB.minutiae[pair.b].direction);
}

/// How well a pair and its neighbour pairs fit when B is only turned about it, weighed by their qualities.
int localSupport(const Comparison& comparison, const WeightedPair& pair) {
    const MatchSide& a = comparison.a;
    const MatchSide& b = comparison.b;
    const MatchHyp& hypothesis = comparison.hypotheses[pair];
    const int rotation = hypothesis.score > 0 ? hypothesis.rotation : rotationOf(a, b, pair);

    const auto supportFrom = [&](const WeightedPair& other) {
        const Point miss = residualOf(a, b, pair, other, rotation);
        const int angleError = directionDistance(rotationOf(a, b, other), rotation);
        if (!fitsBox(miss, 16) || angleError >= 10) return 0;
        return tripleWeight(10, 16, 16, angleError, std::abs(miss.x), std::abs(miss.y)) *
               qualityOf(a, b, other);
    };
    int support = supportFrom(pair);
    for (const NbrPair& neighbour : comparison.hypotheses.nbrPairsOf(pair)) {
        const bool coincides = fitsBox(comparison.gapOf(neighbour), kReach) &&
                               warpedAngleError(comparison, neighbour) < kAngleTolerance;
        if (coincides) support += supportFrom(neighbour);
    }
    return support;
}

/// The mean of a pair's relaxed similarity, its local support and how exactly its minutiae coincide.
int candidateWeight(const Comparison& comparison, const WeightedPair& pair) {
    const int shareA = comparison.a.locals[pair.a].qualityShare;
    const int shareB = comparison.b.locals[pair.b].qualityShare;
    if (shareA == 0 || shareB == 0) return 0;

    const Point gap = comparison.gapOf(pair);
    const int coincidence = tripleWeight(kAngleTolerance, kReach, kReach, warpedAngleError(comparison, pair),
                                         std::abs(gap.y), std::abs(gap.x));
    const int support = localSupport(comparison, pair) / shareB / shareA;
    return (comparison.hypotheses[pair].similarity + support + coincidence) / 3;
}

std::vector<WeightedPair> findCandidates(const Comparison& comparison) {
    std::vector<WeightedPair> candidates;
    for (int b = 0; b < comparison.b.count(); ++b) {
        for (int a = 0; a < comparison.a.count(); ++a) {
            const WeightedPair pair = makePair(b, a, 0);
            if (isShorterThan(comparison.gapOf(pair), 16) &&
                warpedAngleError(comparison, pair) < kAngleTolerance) {
                candidates.push_back(makePair(b, a, candidateWeight(comparison, pair)));
            }
        }
    }
    return candidates;
}

/// A final pair, followed by those of its neighbour pairs that are final too.
BoundedList<WeightedPair, kMaxNeighbours + 1> finalNeighbourhood(const Comparison& comparison,
                                                                 const WeightedPair& pair) {
    BoundedList<WeightedPair, kMaxNeighbours + 1> members;
    members.append(pair);
    for (const NbrPair& neighbour : comparison.hypotheses.nbrPairsOf(pair)) {
        if (comparison.pairs.ofB[neighbour.b] == neighbour.a) members.append(neighbour);
    }
    return members;
}

}  // namespace

bool finalPairing(Comparison& comparison) {
    const std::vector<WeightedPair> candidates = findCandidates(comparison);
    if (candidates.size() < kMinFinalPairs) return false;
    const PairList list = assignPairs(candidates);
    if (list.size() < kMinFinalPairs) return false;
    setFinalPairs(comparison, list);
    return true;
}

void setFinalPairs(Comparison& comparison, const PairList& list) {
    FinalPairs& pairs = comparison.pairs;
    pairs.list = list;
    pairs.ofA = invertFinalPairs(comparison.a, list);
    pairs.ofB.fill(kNoPartner);
    for (const WeightedPair& pair : list) {
        pairs.ofB[pair.b] = pair.a;
        pairs.corrections[pair.b] = {};
    }
}

Partners invertFinalPairs(const MatchSide& a, const PairList& list) {
    Partners partners;
    partners.fill(kNoPartner);
    for (const WeightedPair& pair : list) {
        if (a.minutia(pair.a).quality != 0) partners[pair.a] = pair.b;
    }
    return partners;
}

void finalRotCorrection(Comparison& comparison, int range, int tolerance) {
    for (const WeightedPair& pair : comparison.pairs.list) {
        std::array<int, kFullTurn + 1> votes{};
        for (const WeightedPair& member : finalNeighbourhood(comparison, pair)) {
            const int wanted = rotationOf(comparison.a, comparison.b, member);
            const int deviation =
                signedTurn(directionDifference(wanted, comparison.hypotheses[pair].rotation));
            for (int correction = -range; correction <= range; ++correction) {
                const int spare = tolerance - std::abs(deviation - correction);
                if (spare > 0) votes[range + correction] += spare * spare;
            }
        }
        comparison.pairs.corrections[pair.b].rotation =
            plateauCentre(std::span{votes}.first(2 * range + 1)) - range;
    }
}

void finalShiftCorrection(Comparison& comparison, Point tolerance) {
    for (const WeightedPair& pair : comparison.pairs.list) {
        Point sum;
        int count = 0;
        for (const WeightedPair& member : finalNeighbourhood(comparison, pair)) {
            const Point miss =
                residualOf(comparison.a, comparison.b, pair, member, comparison.hypotheses[pair].rotation);
            if (std::abs(miss.x) >= tolerance.x || std::abs(miss.y) >= tolerance.y) continue;
            sum = sum + miss;
            ++count;
        }
        comparison.pairs.corrections[pair.b].shift = {imgStd::safeDiv(sum.x, count),
                                                      imgStd::safeDiv(sum.y, count)};
    }
}

}  // namespace tevKNL::matcher
