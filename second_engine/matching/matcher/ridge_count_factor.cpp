/*
 * Turns the ridge counts between the final pairs into a factor for the paired minutiae of B. The
 * model in `comparison.ridges` is shared state and has to be filled in order: the side table comes
 * first, since `ridgeCountError` uses it to pick an offset, then the offsets, then the agreement.
 * `ridgeCountFactor` keeps that order. The offsets are found by trial, with the same
 * `ridgeCountError` that later rates the pairs, so the agreement is measured under the offsets
 * that suit it best.
 */
#include "second_engine/matching/matcher/ridge_count_factor.h"

#include <algorithm>

namespace tevKNL::matcher {
namespace {

/// The worth of an error of 0, 1, 2 and more ridges.
using ErrorWorth = std::array<float, 4>;

// The error must not be negative. From 3 ridges on, all errors share the last entry.
float worthOf(int error, const ErrorWorth& worth) { return worth[std::min(error, 3)]; }

bool hasUncertainType(const FtrMinu& minutia) { return (minutia.type & 15) == 3; }

/// Gives a pair's minutia of A the offsets that fit best, and tells whether they are new.
bool improveOffsets(Comparison& comparison, const WeightedPair& pair) {
    // The first entry applies to minutiae on side 0 and the second to those on side 1, so {-1, 1}
    // takes a ridge from the counts on side 0 and adds one on side 1.
    constexpr std::array<RidgeModel::Offsets, 3> kChoices{{{0, 0}, {-1, 1}, {1, -1}}};
    // A reference into the model: `ridgeCountError` reads the offsets from there, so a choice has
    // to be written in place to be tried, and the winner put back after the loop.
    RidgeModel::Offsets& offsets = comparison.ridges.offsets[pair.a];
    const RidgeModel::Offsets before = offsets;

    RidgeModel::Offsets best = before;
    float bestFit = 0;
    for (const RidgeModel::Offsets& choice : kChoices) {
        offsets = choice;
        float fit = 0;
        for (const WeightedPair& other : comparison.pairs.list) {
            if (other.b == pair.b) continue;
            if (const auto error = ridgeCountError(comparison, pair, other))
                fit += worthOf(*error, {2, 0.3F, 0.1F, 0});
        }
        // Of equal fits the earlier choice wins, so no offset is preferred to a shift. When
        // nothing fits at all, the offsets stay as they were. Errors of 0 and 1 give 2.3 and beat
        // two errors of 1, which give 0.6.
        if (fit > bestFit) {
            best = choice;
            bestFit = fit;
        }
    }
    offsets = best;
    return best != before;
}

/// A mean that counts only once its weights add up to something.
struct WeightedMean {
    float weight = 0;
    float sum = 0;

    void add(int quality, float value) {
        weight += static_cast<float>(quality);
        sum += static_cast<float>(quality) * value;
    }
};

/// The agreement of one pair's own counts; nothing when neither print has any.
std::optional<float> ownAgreement(const Comparison& comparison, const WeightedPair& pair) {
    WeightedMean mean;
    for (const WeightedPair& other : comparison.pairs.list) {
        const bool isCounted = comparison.a.ridgeCounts(pair.a, other.a) != kNoRidgeCount ||
                               comparison.b.ridgeCounts(pair.b, other.b) != kNoRidgeCount;
        if (other.b == pair.b || !isCounted) continue;
        const std::optional<int> error = ridgeCountError(comparison, pair, other);
        // A count known in only one print is worth 0.4, the same as an error of one ridge. With
        // two others of equal quality and errors of 0 and 1, the mean is (1.5 + 0.4) / 2 = 0.95.
        mean.add(qualityOf(comparison.a, comparison.b, other),
                 error ? worthOf(*error, {1.5F, 0.4F, 0.1F, 0}) : 0.4F);
    }
    if (mean.weight < 1) return std::nullopt;
    return mean.sum / mean.weight;
}

}  // namespace

void buildSideTable(const MatchSide& a, PairTable<uint8_t>& sides) {
    sides.reset(a.count(), a.count());
    for (int from = 0; from < a.count(); ++from) {
        const int backwards = directionDifference(0, a.minutia(from).direction);
        for (int to = 0; to < a.count(); ++to) {
            // Turned back, the minutia's ridge runs along the y axis.
            if (a.ridgeCounts(from, to) != kNoRidgeCount)
                sides(from, to) = rotate(a.offset(from, to), backwards).x < 0;
        }
    }
}

void relaxRidgeOffsets(Comparison& comparison) {
    // Two minutiae can keep changing each other's minds.
    constexpr int kMaxPasses = 21;

    // Starting from zero keeps the offsets of an earlier run out of the result.
    comparison.ridges.offsets = {};
    bool changed = true;
    for (int pass = 0; pass < kMaxPasses && changed; ++pass) {
        changed = false;
        for (const WeightedPair& pair : comparison.pairs.list) {
            if (hasUncertainType(comparison.a.minutia(pair.a)) ||
                hasUncertainType(comparison.b.minutia(pair.b))) {
                // New offsets take effect at once, so later pairs of the same pass are already
                // judged against them.
                changed |= improveOffsets(comparison, pair);
            }
        }
    }
}

std::optional<int> ridgeCountError(const Comparison& comparison, const WeightedPair& from,
                                   const WeightedPair& to) {
    const int ridgesA = comparison.a.ridgeCounts(from.a, to.a);
    const int ridgesB = comparison.b.ridgeCounts(from.b, to.b);
    if (ridgesA == kNoRidgeCount || ridgesB == kNoRidgeCount) return std::nullopt;

    const RidgeModel& model = comparison.ridges;
    // Both ends may be shifted, each by the side on which the other one lies, so the two offsets
    // add up to -2..2.
    const int offset =
        model.offsets[from.a][model.sides(from.a, to.a)] + model.offsets[to.a][model.sides(to.a, from.a)];
    // A count cannot drop below zero: with 0 ridges in A, an offset of -1 and 0 ridges in B, the
    // error is 0 and not 1.
    return std::abs(std::max(ridgesA + offset, 0) - ridgesB);
}

PerMinutia ridgeAgreement(const Comparison& comparison) {
    const MatchSide& a = comparison.a;
    const MatchSide& b = comparison.b;
    std::array<std::optional<float>, kMaxMinutiae> own;
    // This has to be complete before the next loop, which also reads the values of neighbouring
    // pairs.
    for (const WeightedPair& pair : comparison.pairs.list) own[pair.b] = ownAgreement(comparison, pair);

    PerMinutia factor = neutralFactor();
    for (const WeightedPair& pair : comparison.pairs.list) {
        if (!own[pair.b]) continue;
        WeightedMean mean;
        mean.add(qualityOf(a, b, pair), *own[pair.b]);
        for (const WeightedPair& other : comparison.pairs.list) {
            if (other.b != pair.b && own[other.b] && isShorterThan(b.offset(pair.b, other.b), kVicinity)) {
                mean.add(qualityOf(a, b, other), *own[other.b]);
            }
        }
        if (mean.weight > 1) factor[pair.b] = mean.sum / mean.weight;
    }
    return factor;
}

PerMinutia ridgeCountFactor(Comparison& comparison) {
    buildSideTable(comparison.a, comparison.ridges.sides);
    relaxRidgeOffsets(comparison);
    return ridgeAgreement(comparison);
}

}  // namespace tevKNL::matcher
