/*
 * Scales or cuts a match score in integer arithmetic by comparing the singular points of two
 * prints already laid on each other. singularAdjust compares the cores first and then applies at
 * most one rule for deltas to the result, so a score that the cores bring to 0 stays 0. The two
 * core penalties start instead from cores that coincide and look for disagreement around them.
 * Nothing is kept between calls.
 */
#include "primary_engine/matching/packed/singular_penalties.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "primary_engine/matching/packed/singular_points.h"

namespace primary::packed {
namespace {

/// How two lines between singular points differ.
struct AxisMisfit {
    AxisMisfit(const Axis& a, const Axis& b)
        : length{std::abs(a.length - b.length)}, angle{ortDiff(a.ort(), b.ort())} {}

    // Pixels and angle steps weigh the same: 30 pixels and 40 steps give 50.
    [[nodiscard]] int total() const { return roundSqrt(length * length + angle * angle); }

    int length;
    int angle;
};

/// Whether the singular points of both prints can be relied on.
bool pointsReliable(const Overlay& overlay) { return overlay.worseQuality() >= 30; }

// Stays at the largest int when either list is empty, so coreProximityPenalty treats missing cores
// as far apart and leaves the score alone.
int smallestSquaredGap(const SgPoints& first, const SgPoints& second) {
    int smallest = std::numeric_limits<int>::max();
    for (const TaggedSgPoint& ours : first) {
        for (const TaggedSgPoint& theirs : second) smallest = std::min(smallest, squaredGap(ours, theirs));
    }
    return smallest;
}

/// Cores that agree in only one of place and direction, or in neither.
int coreMisfitPenalty(int score, int distance, int turn, bool reliable, int descriptors) {
    if (distance < 13 && turn >= 40) return reliable ? score / 2 : score * 2 / 3;
    // The bands from here on overlap, so their order matters: with reliable points, distance 40
    // and turn 5 halve the score before the milder 2/3 and 85/100 are tried.
    if (distance >= 39 && turn < 20) return reliable ? score / 2 : score * (descriptors < 2 ? 68 : 80) / 100;
    if (distance >= 33 && turn < 10 && reliable) return score * 2 / 3;
    if (distance >= 23 && turn < 10 && reliable) return score * 85 / 100;
    if (distance >= 14 && turn >= 31) return score * 80 / 100;
    return score;
}

int singleCoreAdjust(int score, const TaggedSgPoint& ours, const TaggedSgPoint& theirs,
                     const Overlay& overlay, int descriptors) {
    const bool reliable = pointsReliable(overlay);
    const int distance = gap(ours, theirs);
    const int turn = angleBetween(ours, theirs);
    // The rules of this function compound: with reliable points, rotation 120, distance 95 and
    // turn 35, a score of 120 falls to 96, then 48, then 24.
    score = coreMisfitPenalty(score, distance, turn, reliable, descriptors);

    // A finger that would have to lie upside down.
    if (overlay.rotation >= 90 && overlay.rotation < 150 && distance >= 39 && turn >= 30 && reliable)
        score /= 2;

    // Cores far apart. If they face opposite ways, each print may show another of the finger's two.
    if (distance >= 91 && turn <= 90) return reliable ? score / 2 : score * 2 / 3;
    // Cores this far apart get here only with a turn above 90.
    if (distance >= 120 && reliable) return overlay.pairsClassWith4Or5(8) ? score * 3 / 5 : score / 3;
    return distance >= 101 ? score * 2 / 3 : score;
}

int coreAdjust(int score, const SgPoints& ours, const SgPoints& theirs, const Overlay& overlay,
               int descriptors) {
    if (ours.empty() || theirs.empty()) return score;
    if (ours.size() != theirs.size()) {
        // The single core should be one of the two.
        const int squared = smallestSquaredGap(ours, theirs);
        if (squared >= 130 * 130) return 0;
        return squared >= 104 * 104 ? score / 2 : score;
    }
    if (ours.size() == 1) return singleCoreAdjust(score, ours[0], theirs[0], overlay, descriptors);
    // Both prints have two cores here. Only the length and orientation of the line between them
    // count, not where it lies.
    if (AxisMisfit{Axis{ours}, Axis{theirs}}.total() < 50) return score;
    return overlay.betterQuality() >= 30 ? score / 2 : score * 2 / 3;
}

int twoDeltaAdjust(int score, const AxisMisfit& misfit, bool reliable) {
    if (misfit.total() >= (reliable ? 100 : 200)) return 0;
    // The total is below 200 here, so the loss cannot exceed the score: 48 pixels and 36 steps
    // make 60, which takes 100 to 70.
    if (misfit.total() >= 60 || misfit.angle >= 41) return score - score * misfit.total() / 200;
    return misfit.length < 13 && misfit.angle < 10 ? score * 6 / 5 : score;
}

int coreToDeltaAdjust(int score, const AxisMisfit& misfit, bool reliable, bool mayRaise) {
    if (misfit.length >= 130 && reliable) return 0;
    if (misfit.length >= 53 || misfit.angle >= 31) return reliable ? score / 3 : score * 2 / 3;
    return misfit.length <= 10 && misfit.angle <= 7 && mayRaise ? score * 6 / 5 : score;
}

bool inRingOf(const TaggedSgPoint& core, const TaggedMinu& minutia) {
    return !closerThan(core, minutia, 13) && closerThan(core, minutia, 50);
}

/// What an unmatched minutia of the first print costs, by those of the second in its place.
int costNearCore(const TaggedMinu& minutia, const MinuList& others, const TaggedSgPoint& otherCore) {
    bool alone = true;
    int cost = 0;
    for (const TaggedMinu& other : others) {
        if (!inRingOf(otherCore, other) || !closerThan(minutia, other, 18)) continue;
        alone = false;
        const int turn = angleBetween(minutia, other);
        if (turn >= 25) cost += turn >= 40 ? 5 : 2;
    }
    // A neighbour with a like direction does not cancel the others: turns of 10, 30 and 50 cost 0
    // + 2 + 5 = 7. A minutia without neighbours costs 7 from quality 40 on, and nothing below it.
    return alone && minutia.quality >= 40 ? 7 : cost;
}

// Charges only for minutiae of the first print; those of the second serve as counterparts,
// whatever their quality. The hull test leaves out places that the second print's hull does not
// reach.
int costOfCoreRegion(const Overlay& overlay, const TaggedSgPoint& ourCore, const TaggedSgPoint& theirCore) {
    int cost = 0;
    for (const TaggedMinu& minutia : overlay.first.unmatched) {
        if (minutia.quality < 20 || !inRingOf(ourCore, minutia)) continue;
        if (!pointNearHull(minutia.position(), overlay.second.hull, 0)) continue;
        cost += costNearCore(minutia, overlay.second.unmatched, theirCore);
    }
    return cost;
}

}  // namespace

int singularAdjust(int score, const Overlay& overlay, const Evidence& e) {
    const CoresAndDeltas ours = splitSgPoints(overlay.first.set.singular);
    const CoresAndDeltas theirs = splitSgPoints(overlay.second.set.singular);
    const bool reliable = pointsReliable(overlay);
    const int adjusted = coreAdjust(score, ours.cores, theirs.cores, overlay, e.descriptors);

    // Two deltas in both prints take precedence; the core-to-delta rule is then not tried.
    if (ours.deltas.size() == 2 && theirs.deltas.size() == 2) {
        return twoDeltaAdjust(adjusted, {Axis{ours.deltas}, Axis{theirs.deltas}}, reliable);
    }

    const int code = overlay.first.set.patternClass;
    const bool sameClass = code == overlay.second.set.patternClass && (code == 4 || code == 5 || code == 7);
    const auto oneOfEach = [](const CoresAndDeltas& points) {
        return points.cores.size() == 1 && points.deltas.size() == 1;
    };
    if (!sameClass || !oneOfEach(ours) || !oneOfEach(theirs)) return adjusted;
    const AxisMisfit misfit{Axis{ours.cores[0], ours.deltas[0]}, Axis{theirs.cores[0], theirs.deltas[0]}};
    // Whether a raise is allowed depends on the score from before the core rules: 60, lowered to
    // 48 by them, may still rise to 57.
    return coreToDeltaAdjust(adjusted, misfit, reliable, score > 50);
}

int coreProximityPenalty(int score, const Overlay& overlay, const Evidence& e) {
    const SgPoints ours = coresOf(overlay.first.set.singular);
    const SgPoints theirs = coresOf(overlay.second.set.singular);
    if (smallestSquaredGap(ours, theirs) >= 18 * 18) return score;

    // Around one core, two prints of one finger would agree in coverage and in ridge flow.
    if (e.coverageFit <= 220 && e.flow <= 90) return score / 2;
    if (e.coverageFit < 231 && e.flow < 80) return score * 2 / 3;
    if (e.coverageFit <= 222 && e.flow <= 96) return score * 2 / 3;
    if (e.coverageFit < 228 && e.flow < 90) return score * 8 / 10;
    // With coverageFit 233 and flow 93, the score loses a fifth when descriptors is 0 or 1, and
    // nothing when it is 2.
    if (e.coverageFit > 235 || e.flow >= 95 || e.descriptors > 1) return score;
    return score * 8 / 10;
}

int coreRegionPenalty(int score, const Overlay& overlay) {
    if (!overlay.hasHulls()) return score;
    for (const TaggedSgPoint& ours : coresOf(overlay.first.set.singular)) {
        for (const TaggedSgPoint& theirs : coresOf(overlay.second.set.singular)) {
            if (angleBetween(ours, theirs) < 11 && closerThan(ours, theirs, 13)) {
                // The first coinciding pair of cores decides, and later pairs are not looked at.
                // The cost is subtracted, not scaled: three costs of 7 take 60 to 39.
                return std::max(score - costOfCoreRegion(overlay, ours, theirs), 0);
            }
        }
    }
    return score;
}

}  // namespace primary::packed
