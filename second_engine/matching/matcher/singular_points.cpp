/*
 * Rates a comparison by its cores and deltas, in two separate ways. The two factors reduce each
 * print to its shared landmarks and compare the gap between the two places of a landmark with the
 * gaps of the minutia pairs, so that a displacement common to both costs nothing. The pair weights
 * instead compare every core or delta of one list with every one of the other, and
 * `greedySingularPairs` picks from the candidates that result.
 */
#include "second_engine/matching/matcher/singular_points.h"

#include <algorithm>

namespace tevKNL::matcher {
namespace {

/// A core or delta as both prints show it, in the frame of A.
struct Landmark {
    Point inA;
    Point inB;
};

/// An empty one when there is none.
template <typename Singular>
Singular lastOfKind(std::span<const Singular> points, int kind) {
    // Of several points of the same kind, the last in the list counts.
    Singular last;
    for (const Singular& point : points) {
        if (point.kind == kind) last = point;
    }
    return last;
}

/// The cores and then the deltas of kinds 0 and 1 that have at least `minQuality` in both prints.
BoundedList<Landmark, 4> sharedLandmarks(const FtrRecord& a, const FtrRecord& b, int minQuality) {
    BoundedList<Landmark, 4> landmarks;
    if (a.usedCores().empty() || b.usedCores().empty() || a.usedDeltas().empty() || b.usedDeltas().empty()) {
        return landmarks;
    }
    // Two kinds from the cores and two from the deltas make at most four landmarks, which is the
    // capacity of the list.
    const auto collect = [&](auto pointsA, auto pointsB) {
        for (const int kind : {0, 1}) {
            const auto inA = lastOfKind(pointsA, kind);
            const auto inB = lastOfKind(pointsB, kind);
            if (std::min(inA.quality, inB.quality) >= minQuality)
                landmarks.append({positionOf(inA), positionOf(inB)});
        }
    };
    collect(a.usedCores(), b.usedCores());
    collect(a.usedDeltas(), b.usedDeltas());
    return landmarks;
}

Point meanGapAround(const Comparison& comparison, Point centre) {
    Point sum;
    int count = 0;
    for (const WeightedPair& pair : comparison.pairs.list) {
        if (!isShorterThan(comparison.warpedPosition(pair.b) - centre, 101)) continue;
        sum = sum + comparison.gapOf(pair);
        ++count;
    }
    return {imgStd::safeDiv(sum.x, count), imgStd::safeDiv(sum.y, count)};
}

/// `best` up to a miss of `near` pixels, falling with the square of the miss to `worst` at 50.
float rateMiss(Point miss, int near, float best, float worst) {
    // `near` has to stay below this, or the divisor at the end reaches zero. With `near` 30,
    // `best` 1 and `worst` 0.3, a miss of 40 pixels gives 0.3 + 0.7 * (2500 - 1600) / (2500 -
    // 900), about 0.69.
    constexpr int kFar = 50;
    const int64_t squared = squaredLengthOf(miss);
    if (squared < near * near) return best;
    if (squared > kFar * kFar) return worst;
    return worst + (best - worst) * static_cast<float>(kFar * kFar - squared) /
                       static_cast<float>(kFar * kFar - near * near);
}

// These overloads let the templates below treat cores and deltas alike; a delta is represented by
// the first of its directions.
int firstDirection(const FtrCore& core) { return core.direction; }
int firstDirection(const FtrDelta& delta) { return delta.directions[0]; }

template <typename Singular>
bool areComparable(const Singular& b, const Singular& a) {
    // A point may carry a second kind, and a match between either kind of one and either kind of
    // the other is enough.
    const bool shareKind =
        b.kind == a.kind || b.kind == a.secondKind || b.secondKind == a.kind || b.secondKind == a.secondKind;
    return shareKind && b.quality != 0 && a.quality != 0 && firstDirection(b) < kFullTurn &&
           firstDirection(a) < kFullTurn;
}

template <typename Singular>
SingularPairs pairWeights(std::span<const Singular> pointsB, std::span<const Singular> pointsA,
                          SingularTolerance tolerance) {
    SingularPairs pairs;
    for (int b = 0; b < std::ssize(pointsB); ++b) {
        for (int a = 0; a < std::ssize(pointsA); ++a) {
            if (!areComparable(pointsB[b], pointsA[a])) continue;
            const int missX = std::abs(pointsB[b].x - pointsA[a].x);
            const int missY = std::abs(pointsB[b].y - pointsA[a].y);
            const int turn = directionDistance(firstDirection(pointsB[b]), firstDirection(pointsA[a]));
            // The limits are inclusive: a miss equal to its tolerance still makes a candidate.
            if (missX > tolerance.x || missY > tolerance.y || turn > tolerance.angle) continue;
            pairs.append(
                makePair(b, a, tripleWeight(tolerance.angle, tolerance.y, tolerance.x, turn, missY, missX)));
        }
    }
    return pairs;
}

}  // namespace

PerMinutia singularFactor(const Comparison& comparison) {
    PerMinutia factor = neutralFactor();
    for (const Landmark& landmark : sharedLandmarks(comparison.a.record, comparison.warpedB, 25)) {
        // Only what the surrounding pairs do not share counts as a miss: a landmark that is off by
        // 12 pixels where they are off by 10 in the same direction misses by 2.
        const Point miss = landmark.inB - landmark.inA - meanGapAround(comparison, landmark.inB);
        const float rating = rateMiss(miss, 30, 1, 0.3F);
        for (int index = 0; index < comparison.b.count(); ++index) {
            // This reaches unpaired minutiae too. The ratings multiply, so a minutia near two
            // landmarks bears both.
            if (isShorterThan(comparison.warpedPosition(index) - landmark.inB, 81)) factor[index] *= rating;
        }
    }
    return factor;
}

PerMinutia singularBonus(const Comparison& comparison) {
    PerMinutia factor = neutralFactor();
    // A lower quality is enough here than for `singularFactor`, 9 against 25.
    for (const Landmark& landmark : sharedLandmarks(comparison.a.record, comparison.warpedB, 9)) {
        const Point gap = landmark.inB - landmark.inA;
        // Counterparts too far apart give no bonus, even to pairs with the very same gap.
        if (!fitsBox(gap, 64)) continue;
        for (const WeightedPair& pair : comparison.pairs.list) {
            // The rating runs from 1.5 within 20 pixels down to 1 at 50, so a landmark can raise a
            // pair but not lower it.
            factor[pair.b] *= rateMiss(comparison.gapOf(pair) - gap, 20, 1.5F, 1);
        }
    }
    return factor;
}

SingularPairs corePairWeights(std::span<const FtrCore> b, std::span<const FtrCore> a,
                              SingularTolerance tolerance) {
    return pairWeights(b, a, tolerance);
}

SingularPairs deltaPairWeights(std::span<const FtrDelta> b, std::span<const FtrDelta> a,
                               SingularTolerance tolerance) {
    return pairWeights(b, a, tolerance);
}

PairList greedySingularPairs(const SingularPairs& candidates, int threshold) {
    std::array<bool, 3> isActiveB{};
    std::array<bool, 3> isActiveA{};
    // One heavy candidate qualifies both of its points. With a threshold of 100 and candidates
    // B0-A0 at 150, B1-A1 at 120, B0-A1 at 40 and B2-A0 at 90, the one at 40 stays, because B0 and
    // A1 qualify through others, and the one at 90 goes, because B2 has nothing heavier. The
    // indices must be below 3.
    for (const WeightedPair& pair : candidates) {
        if (pair.weight > threshold) isActiveB[pair.b] = isActiveA[pair.a] = true;
    }
    SingularPairs active = candidates;
    active.removeIf([&](const WeightedPair& pair) { return !isActiveB[pair.b] || !isActiveA[pair.a]; });
    return greedyPairs(active);
}

}  // namespace tevKNL::matcher
