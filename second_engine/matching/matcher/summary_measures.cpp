/*
 * Computes separate summary figures of a comparison whose pairs are already settled: quality sums,
 * shares of paired minutiae, the plausibility of the alignment, and peaks and means of a score.
 * The functions do not depend on each other and leave the comparison unchanged; only
 * `refDistanceFactor` writes to an argument, the factor of its caller. Values per pair are indexed
 * by the minutia of B, even where they weigh one of A.
 */
#include "second_engine/matching/matcher/summary_measures.h"

#include <cmath>

#include "second_engine/matching/matcher/missed_penalty.h"

namespace tevKNL::matcher {
namespace {

float qualityOf(const MatchSide& side, int index) { return static_cast<float>(side.minutia(index).quality); }

// An unpaired minutia outside the overlap lowers only the quality ratio. Take a paired one of
// certainty 60 and quality 50, an unpaired one inside the overlap of certainty 40 and quality 30,
// and one outside of quality 20: the expected ratio is 60 / 100 and the quality ratio 50 / 100.
std::optional<MatchRatios> expectedMatchRatio(const OverlaidSide& side) {
    constexpr int kMinCellWeight = 32;
    int expectedPaired = 0;
    int expected = 0;
    int qualityPaired = 0;
    int quality = 0;
    for (int index = 0; index < side.own.count(); ++index) {
        const std::optional<int> certainty = expectedQuality(side, index, kMinCellWeight);
        // A minutia without a certainty enters neither ratio.
        if (!certainty) continue;
        const int own = side.own.minutia(index).quality;
        quality += own;
        if (side.isPaired(index)) {
            expectedPaired += *certainty;
            expected += *certainty;
            qualityPaired += own;
        } else if (side.overlaps(index)) {
            expected += *certainty;
        }
    }
    if (expected < 1 || quality < 1) return std::nullopt;
    return MatchRatios{.expected = static_cast<float>(expectedPaired) / static_cast<float>(expected),
                       .quality = static_cast<float>(qualityPaired) / static_cast<float>(quality)};
}

/// A share that counts for nothing below `low` and in full from `high`.
struct ShareLimits {
    float low;
    float high;
};

ShareLimits ratioLimitsOf(const MatchSide& side) {
    // A partial print has to pair a larger share, both to count at all and to count in full.
    return side.isPartial() ? ShareLimits{0.4F, 0.9F} : ShareLimits{0.125F, 0.75F};
}

/// How much of the way from `neutral` to `limit` a value has left, plus 0.2, at most 1.
float roomLeft(int value, int neutral, int limit) {
    // `limit` has to exceed `neutral`. With 128 and 256, a value of 192 gives 64 / 128 + 0.2 =
    // 0.7, and one at the limit still gives 0.2.
    return std::min(1.0F, static_cast<float>(limit - value) / static_cast<float>(limit - neutral) + 0.2F);
}

}  // namespace

PairQualitySums pairQualitySums(const Comparison& comparison, const PerMinutia& evidence) {
    PairQualitySums sums;
    for (const WeightedPair& pair : comparison.pairs.list) {
        const float b = qualityOf(comparison.b, pair.b);
        const float a = qualityOf(comparison.a, pair.a);
        sums.b += b;
        sums.bByEvidence += b * evidence[pair.b];
        sums.a += a;
        sums.aByEvidence += a * evidence[pair.b];
    }
    return sums;
}

OverlapQualitySums overlapQualitySums(const Comparison& comparison) {
    const auto sumsOf = [](const OverlaidSide& side) {
        int total = 0;
        int inside = 0;
        for (int index = 0; index < side.own.count(); ++index) {
            const int quality = side.own.minutia(index).quality;
            total += quality;
            if (side.overlaps(index)) inside += quality;
        }
        // Both sums are raised to the same floor, so the inside sum never exceeds the total. On a
        // full print, sums of 900 and 500 become 900 and 640.
        const int least = side.own.isPartial() ? 320 : 640;
        return std::pair{static_cast<float>(std::max(total, least)),
                         static_cast<float>(std::max(inside, least))};
    };
    const auto [totalB, insideB] = sumsOf(comparison.sideB());
    const auto [totalA, insideA] = sumsOf(comparison.sideA());
    return {.totalB = totalB, .insideB = insideB, .totalA = totalA, .insideA = insideA};
}

std::optional<MatchRatios> expectedMatchRatioB(const Comparison& comparison) {
    return expectedMatchRatio(comparison.sideB());
}

std::optional<MatchRatios> expectedMatchRatioA(const Comparison& comparison) {
    return expectedMatchRatio(comparison.sideA());
}

float ratioFactor(const Comparison& comparison, float ofB, float ofA) {
    const ShareLimits limitsB = ratioLimitsOf(comparison.b);
    const ShareLimits limitsA = ratioLimitsOf(comparison.a);
    // One side below its lower limit is enough to sink the factor, however good the other is.
    if (ofB < limitsB.low || ofA < limitsA.low) return 0.01F;
    if (ofB >= limitsB.high && ofA >= limitsA.high) return 1;
    const auto scaled = [](float share, const ShareLimits& limits) {
        // The added 0.01 makes a share right at the lower limit give 0.01 and not zero. For two
        // full prints with shares of 0.4375 and 0.75, the scaled values are 0.51 and 1, and the
        // factor is about 0.71.
        return std::min(1.0F, (share - limits.low) / (limits.high - limits.low) + 0.01F);
    };
    return std::sqrt(scaled(ofA, limitsA) * scaled(ofB, limitsB));
}

float alignmentPlausibility(const Comparison& comparison, int maxRotation) {
    const FtrHeader& a = comparison.a.record.header;
    const FtrHeader& b = comparison.b.record.header;
    const int width = std::max(a.width, b.width);
    const int height = std::max(a.height, b.height);
    // The limits lie above the neutral values at any size, as `roomLeft` requires: a width of 400
    // gives a limit of 300 and a neutral 128.
    const int limitX = std::max(3 * width / 4, 256);
    const int limitY = std::max(3 * height / 4, 256);
    const int limitRotation = std::max(maxRotation, 60);
    const int neutralX = std::max(width / 4, 128);
    const int neutralY = std::max(height / 4, 128);
    constexpr int kNeutralRotation = 30;

    const Alignment& alignment = comparison.alignment;
    const int dx = std::abs(alignment.shift.x);
    const int dy = std::abs(alignment.shift.y);
    // A turn just short of a full one is a small turn the other way.
    const int rotation = std::min(alignment.rotation, kFullTurn - alignment.rotation);
    if (dx > limitX || dy > limitY || rotation > limitRotation) return 0.2F;
    if (dx <= neutralX && dy <= neutralY && rotation <= kNeutralRotation) return 1;
    // The cube root makes this a geometric mean. With all three at their limits it gives 0.2, the
    // same as beyond them, so the value does not jump there.
    return std::pow(roomLeft(dy, neutralY, limitY) * roomLeft(dx, neutralX, limitX) *
                        roomLeft(rotation, kNeutralRotation, limitRotation),
                    0.33333334F);
}

float maxPairScore(const Comparison& comparison, const PerMinutia& score) {
    float best = 0;
    for (const WeightedPair& pair : comparison.pairs.list) best = std::max(best, score[pair.b]);
    return best;
}

float meanCellMaxScore(const Comparison& comparison, const PerMinutia& score) {
    const GridSize grid = comparison.b.grid;
    // An empty grid would otherwise divide by zero at the end.
    if (grid.rows * grid.cols == 0) return 0;
    CellGrid<float> best{grid, 0.0F};
    for (const WeightedPair& pair : comparison.pairs.list) {
        for (const Cell cell : grid.around(cellOf(comparison.b.position(pair.b), grid), 1))
            best[cell] = std::max(best[cell], score[pair.b]);
    }
    float sum = 0;
    for (const Cell cell : grid.cells()) sum += best[cell];
    // The mean is over the whole grid: cells that no pair reaches count as 0 and pull it down.
    return sum / static_cast<float>(grid.rows * grid.cols);
}

void refDistanceFactor(const Comparison& comparison, const ReferencePoints& reference, PerMinutia& factor) {
    constexpr int kNearReference = 65;
    for (const WeightedPair& pair : comparison.pairs.list) {
        const Point fromB = comparison.warpedPosition(pair.b) - reference.b;
        const Point fromA = comparison.a.position(pair.a) - reference.a;
        const int distanceB = lengthOf(fromB);
        const int distanceA = lengthOf(fromA);
        float weight = 1;
        if (std::abs(distanceB - distanceA) > reference.distanceTolerance) weight = 0.6F;
        // Close to the reference point a shift of a few pixels swings the bearing widely, so
        // bearings are compared only when both distances are at least 65.
        if (distanceB >= kNearReference && distanceA >= kNearReference &&
            directionDistance(bearingOf(fromB), bearingOf(fromA)) > reference.bearingTolerance)
            weight *= 0.6F;
        // A pair that passes gains 1.5; one failed test leaves 0.6 and two leave 0.36.
        factor[pair.b] *= weight < 1 ? weight : 1.5F;
    }
}

}  // namespace tevKNL::matcher
