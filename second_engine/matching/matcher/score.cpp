/*
 * Condenses a comparison into one score in two steps. `fuseFactors` multiplies the factors pair by
 * pair, turns the product into evidence and leaves it as the weight of the pairs; `finalScore`
 * then adds up the evidence it is handed. The arrays between them are indexed by the minutia of B.
 */
#include "second_engine/matching/matcher/score.h"

#include <algorithm>
#include <cmath>

#include "second_engine/matching/matcher/evidence.h"
#include "second_engine/matching/matcher/match_result.h"
#include "second_engine/matching/matcher/missed_penalty.h"
#include "second_engine/matching/matcher/orientation_factor.h"
#include "second_engine/matching/matcher/ridge_count_factor.h"
#include "second_engine/matching/matcher/singular_points.h"
#include "second_engine/matching/matcher/smoothness_factor.h"

namespace tevKNL::matcher {
namespace {

constexpr float kMissedSeverity = 0.7F;

// From 7 at 11 minutiae or fewer down to 1.925 at 40 or more. The lower clamp also keeps a count
// of zero from dividing.
float scarcityGain(int minutiae) { return 77 / static_cast<float>(std::clamp(minutiae, 11, 40)); }

}  // namespace

PerMinutia fuseFactors(Comparison& comparison) {
    PerMinutia product = neutralFactor();
    const auto weighBy = [&](const PerMinutia& factor) {
        for (const WeightedPair& pair : comparison.pairs.list) product[pair.b] *= factor[pair.b];
    };
    if (comparison.usesRidgeCounts()) weighBy(ridgeCountFactor(comparison));
    weighBy(deformSmoothness(comparison));
    if (comparison.usesCells()) {
        weighBy(missedPenaltyB(comparison, kMissedSeverity));
        weighBy(missedPenaltyA(comparison, kMissedSeverity));
        weighBy(orientSupportB(comparison));
        weighBy(orientSupportA(comparison));
    }
    weighBy(singularFactor(comparison));

    const PerMinutia evidence = pairEvidence(comparison, product);
    for (WeightedPair& pair : comparison.pairs.list) pair.weight = static_cast<int32_t>(evidence[pair.b]);
    return evidence;
}

Verdict finalScore(const Comparison& comparison, const PerMinutia& evidence) {
    const PairList& pairs = comparison.pairs.list;
    float total = 5;
    for (const WeightedPair& pair : pairs) total += evidence[pair.b];
    // Tested before the gain for scarcity, so few minutiae alone cannot make a verdict conclusive.
    if (total > 3000) return {.score = kMaxScore, .isConclusive = true};

    float gained = std::sqrt(scarcityGain(comparison.b.count()) * scarcityGain(comparison.a.count())) * total;
    // Below five pairs the total shrinks in proportion: three pairs keep 3/5 of it.
    if (pairs.size() < 5) gained = gained * static_cast<float>(pairs.size()) / 5;
    // A gained total of 1000 or less scores 0, and one of 2000 scores 1120.
    return {.score = std::clamp((gained - 1000) * 1.12F, 0.0F, kMaxScore), .isConclusive = false};
}

}  // namespace tevKNL::matcher
