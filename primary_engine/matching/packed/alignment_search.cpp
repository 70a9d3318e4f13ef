/*
 * Looks for the rigid placement of one print on another whose moved minutiae score highest. The
 * three public searches share bestTrial: chooseAnchors picks spread-out minutiae of the first
 * print, each is paired with the partners in the second that pass the filters, and layOnto turns
 * such a pair into a transform, which is applied to a copy of the first list and scored. The
 * searches differ in their Search settings, their quality gates and the predicate that can veto a
 * pair before the move and the scoring. Nothing is kept from one call to the next.
 */
#include "primary_engine/matching/packed/alignment_search.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "primary_engine/matching/packed/grids.h"
#include "primary_engine/matching/packed/list_comparison.h"
#include "primary_engine/matching/packed/singular_points.h"
#include "primary_engine/matching/packed/transforms.h"

namespace primary::packed {
namespace {

// No int exceeds the default stopAbove, so a search that leaves it alone runs through all its
// trials.
struct Search {
    int anchorCount = 7;
    int anchorSpacing = 30;  ///< Anchors lie further apart than this.
    int leastQuality = 0;    ///< Of an anchor and of its partner.
    int stopAbove = std::numeric_limits<int>::max();
    void (*move)(MinuList&, const Transform&) = rotateMinuList;
};

// A similarity of 0 means that no trial scored, and the transform is then only the default one.
struct Trial {
    int similarity = 0;
    Transform transform;
};

// The list must not be empty, as std::ranges::max needs an element; bestTrial's size check sees to
// that.
int largestDeviation(const MinuList& list) {
    return std::ranges::max(list, {}, &TaggedMinu::deviation).deviation;
}

MinuList chooseAnchors(const MinuList& first, const MinuList& second, const Search& search) {
    // A minutia in far more curved flow than any of the other print cannot have a partner.
    const int deviationLimit = std::min(largestDeviation(first), largestDeviation(second)) + 8;
    // Anchors are taken greedily in list order, so earlier minutiae win over later ones nearby.
    // With largest deviations of 20 and 12 the limit is 20: a minutia at 20 would spend an anchor
    // on trials that the partner test rejects anyway.
    MinuList anchors;
    for (const TaggedMinu& minutia : first) {
        const auto crowds = [&](const TaggedMinu& anchor) {
            return squaredGap(anchor, minutia) <= search.anchorSpacing * search.anchorSpacing;
        };
        if (minutia.quality < search.leastQuality || minutia.deviation >= deviationLimit) continue;
        if (std::ranges::none_of(anchors, crowds)) anchors.append(minutia);
        if (anchors.size() == search.anchorCount) break;
    }
    return anchors;
}

/// The first best of the trials that `plausible(anchor, partner)` admits.
Trial bestTrial(const MinuList& first, const MinuList& second, const Search& search, auto plausible) {
    Trial best;
    if (first.size() < 3 || second.size() < 3) return best;
    const SimilarityTarget target{second};
    for (const TaggedMinu& anchor : chooseAnchors(first, second, search)) {
        for (const TaggedMinu& partner : second) {
            if (partner.quality < search.leastQuality || std::abs(anchor.deviation - partner.deviation) >= 6)
                continue;
            if (!plausible(anchor, partner)) continue;
            const Transform transform = layOnto(anchor, partner);
            // Each trial starts from the unmoved list, because the move works in place and would
            // otherwise add to the previous one.
            MinuList laid = first;
            search.move(laid, transform);
            const int similarity = target.similarityOf(laid);
            // Recorded before the stop test, so that the trial that ends the search is the one
            // returned.
            if (similarity > best.similarity) best = {similarity, transform};
            if (similarity > search.stopAbove) return best;
        }
    }
    return best;
}

constexpr auto kAnyTrial = [](const TaggedMinu&, const TaggedMinu&) { return true; };

/// The origin and the reference direction that its cores give a print.
struct CoreFrame {
    // Without cores, origin and dir keep their defaults and mean nothing, so callers test `cores`
    // first.
    explicit CoreFrame(const SgPoints& points) : cores{points.size()} {
        if (cores == 1) {
            origin = points[0].position();
            dir = points[0].dir;
        } else if (cores == 2) {
            origin = centroidOf(points);
            dir = Axis{points}.dir;
        }
    }

    [[nodiscard]] int relativeDir(const TaggedMinu& minutia) const { return wrapDir(minutia.dir - dir); }
    [[nodiscard]] int distanceTo(const TaggedMinu& minutia) const {
        return roundDistance(minutia.position(), origin);
    }

    int cores;
    Point origin;
    int dir = 0;
};

}  // namespace

int exhaustiveAlign(const TaggedFtrSet& first, const TaggedFtrSet& second) {
    const bool poor = first.minu.meanQuality < 35 || second.minu.meanQuality < 35;
    const int distTol = poor ? 30 : 18;
    const int dirTol = poor ? 40 : 30;
    const CoreFrame ours{coresOf(first.singular)};
    const CoreFrame theirs{coresOf(second.singular)};

    const auto agreesWithCores = [&](const TaggedMinu& anchor, const TaggedMinu& partner) {
        if (ours.cores == 0 || theirs.cores == 0) return true;
        // Directions relative to the cores do not depend on how each print is turned. With two
        // cores on either side, a turn of kHalfTurn - 5 counts as 5.
        int turn = dirDiff(ours.relativeDir(anchor), theirs.relativeDir(partner));
        // The line between two cores may be read in either sense.
        if (ours.cores == 2 || theirs.cores == 2) turn = std::min(turn, kHalfTurn - turn);
        if (turn > dirTol) return false;
        // Distances compare only for equal core counts: one core is itself the origin, two put it
        // midway between them.
        return ours.cores != theirs.cores ||
               std::abs(ours.distanceTo(anchor) - theirs.distanceTo(partner)) <= distTol;
    };
    return bestTrial(first.minu, second.minu, {.stopAbove = kConclusiveSimilarity}, agreesWithCores)
        .similarity;
}

AnchorAlignment anchorAlign(const TaggedFtrSet& first, const TaggedFtrSet& second) {
    if (first.minu.meanQuality < 25 || second.minu.meanQuality < 25) return {};
    const Trial best = bestTrial(first.minu, second.minu, {.leastQuality = 30}, kAnyTrial);
    // Without a scoring trial there is no alignment under which the grids could be compared.
    if (best.similarity == 0) return {};
    return {best.similarity, gridAgreement(4, moved(first.grid, best.transform), second.grid)};
}

int coarseAlign(const MinuList& first, const MinuList& second) {
    const Search search{.anchorCount = 5, .anchorSpacing = 40, .move = rotateMinuListTrunc};
    return bestTrial(first, second, search, kAnyTrial).similarity;
}

}  // namespace primary::packed
