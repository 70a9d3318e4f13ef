#include "second_engine/matching/matcher/evidence.h"

#include <algorithm>
#include <cmath>

#include "second_engine/matching/matcher/ridge_count_factor.h"

namespace tevKNL::matcher {
namespace {

struct FitRules {
    int distanceTolerance;
    int angleTolerance;
    int ownWeight;                    ///< of the pair itself
    int uncountedWeight;              ///< of a neighbour without ridge counts
    std::array<int, 4> ridgeWeights;  ///< of one whose counts differ by 0, 1, 2 and more
};

constexpr FitRules kRigidRules{16, 8, 8, 8, {8, 8, 1, 0}};
constexpr FitRules kWarpedRules{31, 16, 16, 4, {16, 4, 1, 0}};

/// 0..128 * 128. A minutia slides along its ridge more easily than across it, so a miss across counts one
/// and a half times.
int fitOf(Point miss, int ridgeDirection, int angleError, const FitRules& rules) {
    const int64_t sine = imgStd::sinTableQ16[ridgeDirection];
    const int64_t cosine = imgStd::cosTableQ16[ridgeDirection];
    const auto along = static_cast<int32_t>((sine * miss.x + cosine * miss.y) >> 16);
    const auto across = static_cast<int32_t>((sine * miss.y - cosine * miss.x) >> 16);
    const Point error{along, 3 * across / 2};
    if (!isShorterThan(error, rules.distanceTolerance) || angleError >= rules.angleTolerance) return 0;
    return falloff(rules.angleTolerance, angleError) * falloff(rules.distanceTolerance, lengthOf(error));
}

/// The overlapping minutiae in the vicinity of one.
struct Vicinity {
    BoundedList<uint8_t, kMaxMinutiae> others;
    int squaredQualities = 0;  ///< theirs and its own
};

Vicinity vicinityOf(const FtrRecord& record, const OverlapFlags& overlap, int centre) {
    const FtrMinu& own = record.minutiae[centre];
    Vicinity vicinity;
    vicinity.squaredQualities = own.quality * own.quality;
    for (uint8_t index = 0; index < record.header.minuCount; ++index) {
        const FtrMinu& other = record.minutiae[index];
        if (index == centre || overlap[index] == Overlap::kOutside) continue;
        if (!isShorterThan(positionOf(other) - positionOf(own), kVicinity)) continue;
        vicinity.others.append(index);
        vicinity.squaredQualities += other.quality * other.quality;
    }
    return vicinity;
}

/// How B is laid on A to judge one pair.
struct LocalView {
    const FtrRecord& b;
    int rotation;  ///< about the pair, before its correction
    Point ownMiss;
};

/// The summed fit of `pair` and of those among `neighboursB` that are paired.
float summedFit(const Comparison& comparison, const WeightedPair& pair, const LocalView& view,
                std::span<const uint8_t> neighboursB, const PerMinutia& factor, const FitRules& rules) {
    const PairCorrection& correction = comparison.pairs.corrections[pair.b];
    const int turn = normalTurn(view.rotation + correction.rotation);
    const auto weighedFit = [&](const WeightedPair& member, Point miss, int weight) {
        const int directionA = comparison.a.minutia(member.a).direction;
        const int directionB = wrapDirection(view.b.minutiae[member.b].direction + turn);
        const int64_t fit = fitOf(miss, directionA, directionDistance(directionA, directionB), rules);
        return static_cast<float>(fit * weight * qualityOf(comparison.a, comparison.b, member)) *
               factor[member.b];
    };

    float sum = weighedFit(pair, view.ownMiss + correction.shift, rules.ownWeight);
    for (const uint8_t indexB : neighboursB) {
        if (comparison.pairs.ofB[indexB] == kNoPartner) continue;
        const WeightedPair neighbour = makePair(indexB, comparison.pairs.ofB[indexB], 0);
        const Point offsetB = positionOf(view.b.minutiae[indexB]) - positionOf(view.b.minutiae[pair.b]);
        const Point miss = comparison.a.offset(pair.a, neighbour.a) - rotate(offsetB, view.rotation);
        const std::optional<int> ridgeError = ridgeCountError(comparison, pair, neighbour);
        const int weight = ridgeError ? rules.ridgeWeights[std::min(*ridgeError, 3)] : rules.uncountedWeight;
        sum += weighedFit(neighbour, miss - correction.shift, weight);
    }
    return sum;
}

}  // namespace

PerMinutia pairEvidence(const Comparison& comparison, const PerMinutia& factor) {
    PerMinutia evidence{};
    for (const WeightedPair& pair : comparison.pairs.list) {
        if (qualityOf(comparison.a, comparison.b, pair) == 0) continue;
        const Vicinity inA = vicinityOf(comparison.a.record, comparison.overlapA, pair.a);
        const Vicinity inB = vicinityOf(comparison.b.record, comparison.overlapB, pair.b);

        // A pair that only the warp brought together never had a hypothesis, and is judged unrotated.
        const int rotation = pair.weight > 0 ? comparison.hypotheses[pair].rotation
                                             : rotationOf(comparison.a, comparison.b, pair);
        const LocalView view{.b = comparison.b.record, .rotation = rotation, .ownMiss = {}};
        const float fit = summedFit(comparison, pair, view, inB.others, factor, kRigidRules);

        const int minutiae = inA.others.size() + inB.others.size() + 2;
        evidence[pair.b] = std::min(fit / static_cast<float>(minutiae) / (128 * 128 * 8), 512.0F);
    }
    return evidence;
}

PerMinutia pairEvidenceWarped(const Comparison& comparison, const PerMinutia& factor) {
    PerMinutia evidence{};
    for (const WeightedPair& pair : comparison.pairs.list) {
        if (qualityOf(comparison.a, comparison.b, pair) == 0) continue;
        const Vicinity inA = vicinityOf(comparison.a.record, comparison.overlapA, pair.a);
        const Vicinity inB = vicinityOf(comparison.warpedB, comparison.overlapB, pair.b);

        const LocalView view{
            .b = comparison.warpedB, .rotation = 0, .ownMiss = Point{} - comparison.gapOf(pair)};
        const float fit = summedFit(comparison, pair, view, inB.others, factor, kWarpedRules);

        evidence[pair.b] = fit / std::sqrt(static_cast<float>(inB.squaredQualities)) /
                           std::sqrt(static_cast<float>(inA.squaredQualities)) / 256;
    }
    return evidence;
}

}  // namespace tevKNL::matcher
