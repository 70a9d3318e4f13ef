/*
 * Rates pairs of one minutia of B and one of A by how alike their surroundings are, in a table
 * with a row for each minutia of B. The search by core and the search by similar pairs both start
 * that table afresh, so a later search replaces the results of an earlier one. Both scale their
 * scores so that the best becomes 512. The shortlist is then cut from the filled table, and the
 * scores of the pairs that it drops become 0.
 */
#include "second_engine/matching/matcher/hypotheses.h"

#include <algorithm>

namespace tevKNL::matcher {
namespace {

// The turn counts the shorter way round: a rotation of 230 is 10 steps, and passes a limit of 10.
bool allowsRotation(const TevMatchArgs& limits, int rotation) {
    return static_cast<uint32_t>(directionDistance(rotation, 0)) <= limits.maxRotation;
}

bool allowsShift(const TevMatchArgs& limits, Point shift) {
    return static_cast<uint32_t>(std::abs(shift.x)) <= limits.maxXTranslation &&
           static_cast<uint32_t>(std::abs(shift.y)) <= limits.maxYTranslation;
}

/// Compares the local structures of every pair that `admits(pair, rotation)`, and records a hypothesis where
/// `rate(pair, rotation, similarity)` gives a score.
template <typename Admits, typename Rate>
bool formHypotheses(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses, Admits admits,
                    Rate rate) {
    hypotheses.table.reset(b.count(), a.count());
    hypotheses.nbrPairs.clear();

    int recorded = 0;
    // Starting at 1 keeps the scaling below from dividing by zero when no pair scores.
    int best = 1;
    for (int indexA = 0; indexA < a.count(); ++indexA) {
        const IndexedLocal localA{a.locals[indexA]};
        for (int indexB = 0; indexB < b.count(); ++indexB) {
            const WeightedPair pair = makePair(indexB, indexA, 0);
            const int rotation = rotationOf(a, b, pair);
            if (!admits(pair, rotation)) continue;

            // An index rather than a pointer, as appending can move the vector's storage.
            const size_t firstNbrPair = hypotheses.nbrPairs.size();
            const auto similarity = localSimilarity(localA, b.locals[indexB], hypotheses.nbrPairs);
            if (!similarity) continue;
            MatchHyp& hypothesis = hypotheses[pair];
            hypothesis.firstNbrPair = static_cast<int32_t>(firstNbrPair);
            hypothesis.nbrPairCount = static_cast<uint8_t>(hypotheses.nbrPairs.size() - firstNbrPair);

            // A pair turned down here keeps its neighbour pairs in the list, but its score stays
            // 0.
            const std::optional<int> score = rate(pair, rotation, *similarity);
            if (!score) continue;
            hypothesis.score = static_cast<int16_t>(*score);
            hypothesis.rotation = static_cast<uint8_t>(rotation);
            best = std::max(best, *score);
            ++recorded;
        }
    }

    // With a best of 356, a score of 178 becomes 178 * 512 / 356 = 256.
    for (MatchHyp& hypothesis : hypotheses.table.values()) {
        hypothesis.score = static_cast<int16_t>(hypothesis.score * kTopScore / best);
    }
    return recorded >= 3;
}

}  // namespace

// Stricter than `bestCore`, which accepts any `kind` and any quality above 0, so minutiae may
// refer to a core although this is false.
bool hasStrongCore(const FtrRecord& record) {
    return std::ranges::any_of(record.usedCores(), [](const FtrCore& core) {
        return core.kind == 0 && core.secondKind == 0 && core.quality >= 51;
    });
}

bool coreAgree(const MinuLocal& b, const MinuLocal& a, int rotation) {
    if (!a.core || !b.core || std::max(a.core->distance, b.core->distance) >= 2048) return false;

    // Close to a core, a small error in its position swings its bearing widely.
    const bool isClose = std::min(a.core->distance, b.core->distance) < 65;
    // Core angles are not counted from the minutia's own direction, so B's must be turned first:
    // 230 turned by 20 is 10, which is 15 off an angle of 25.
    const int angleError = directionDistance(a.core->angle, wrapDirection(b.core->angle + rotation));
    return angleError <= (isClose ? 90 : 20) && std::abs(a.core->distance - b.core->distance) < 49;
}

// Does not check the translation limits. Even a similarity of 0 counts towards the three.
bool coreHypotheses(const MatchSide& a, const MatchSide& b, const TevMatchArgs& limits,
                    Hypotheses& hypotheses) {
    const auto admits = [&](const WeightedPair& pair, int rotation) {
        return allowsRotation(limits, rotation) && coreAgree(b.locals[pair.b], a.locals[pair.a], rotation);
    };
    const auto rate = [](const WeightedPair&, int, int similarity) { return similarity; };
    return formHypotheses(a, b, hypotheses, admits, rate);
}

bool pairHypotheses(const MatchSide& a, const MatchSide& b, const TevMatchArgs& limits,
                    Hypotheses& hypotheses) {
    // The translation is measured between the positions as recorded, before B is turned.
    const auto admits = [&](const WeightedPair& pair, int rotation) {
        return a.minutia(pair.a).quality >= 2 && b.minutia(pair.b).quality >= 2 &&
               allowsRotation(limits, rotation) &&
               allowsShift(limits, a.position(pair.a) - b.position(pair.b));
    };
    const auto rate = [&](const WeightedPair& pair, int rotation, int similarity) -> std::optional<int> {
        if (similarity <= 5) return std::nullopt;
        // Agreement on the core is only a bonus here; a pair without cores can still score.
        return coreAgree(b.locals[pair.b], a.locals[pair.a], rotation) ? similarity + 100 : similarity;
    };
    return formHypotheses(a, b, hypotheses, admits, rate);
}

void keepTopHyp(Hypotheses& hypotheses, int places) {
    PairTable<MatchHyp>& table = hypotheses.table;
    hypotheses.shortlist.clear();
    for (int b = 0; b < table.rows(); ++b) {
        const std::span<MatchHyp> row =
            table.values().subspan(static_cast<size_t>(b) * table.cols(), table.cols());
        BoundedList<WeightedPair, kMaxMinutiae> scored;
        for (int a = 0; a < table.cols(); ++a) {
            // The whole row is cleared first, so that a positive score afterwards marks exactly
            // the pairs written back below.
            const int score = std::exchange(row[a].score, 0);
            if (score > 0) scored.append(makePair(b, a, score));
        }

        BestOf<WeightedPair, 31> best{places};
        for (const WeightedPair& pair : scored) best.offer(pair, pair.weight);
        for (const WeightedPair& kept : best.items()) row[kept.a].score = static_cast<int16_t>(kept.weight);
        for (const WeightedPair& pair : scored) {
            if (row[pair.a].score > 0) hypotheses.shortlist.push_back(pair);
        }
    }
}

}  // namespace tevKNL::matcher
