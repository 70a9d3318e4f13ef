/*
 * Uses the cores of two prints to find their shared area and cuts away what lies outside it.
 * alignOnSingularPoints gets a transform from transformByCores, checks it against the ridge grids,
 * lets minutiaeKnowBetter overrule it, and only then calls restrictToOverlap. Each earlier exit
 * leaves both prints as they were.
 */
#include "primary_engine/matching/packed/core_alignment.h"

#include <optional>

#include "primary_engine/matching/packed/alignment_search.h"
#include "primary_engine/matching/packed/list_comparison.h"
#include "primary_engine/matching/packed/singular_points.h"

namespace primary::packed {
namespace {

/// Where the cores leave a choice, the minutiae that coincide decide.
std::optional<Transform> transformByCores(const TaggedFtrSet& first, const TaggedFtrSet& second) {
    const SgPoints ours = coresOf(first.singular);
    const SgPoints theirs = coresOf(second.singular);
    const auto support = [&](const Transform& trial) {
        return countMatchedMinu(moved(first.minu, trial), second.minu);
    };

    // One core each leaves no choice, so the minutiae are not consulted.
    if (ours.size() == 1 && theirs.size() == 1) return layOnto(ours[0], theirs[0]);

    if (ours.size() == 2 && theirs.size() == 2) {
        const Point centre = centroidOf(ours);
        // The line through two cores has no sense of direction, so both rotations about the centre
        // are tried; a tie goes to the opposite one.
        const Transform along{centre, wrapDir(Axis{theirs}.dir - Axis{ours}.dir),
                              centroidOf(theirs) - centre};
        const Transform against{centre, oppositeDir(along.rotation), along.shift};
        return support(along) > support(against) ? along : against;
    }

    // For other core counts each pairing is tried, and at least one minutia must coincide. A print
    // without cores gives no transform.
    std::optional<Transform> best;
    int bestSupport = 0;
    for (const TaggedSgPoint& from : ours) {
        for (const TaggedSgPoint& to : theirs) {
            const Transform trial = layOnto(from, to);
            if (const int count = support(trial); count > bestSupport) {
                bestSupport = count;
                best = trial;
            }
        }
    }
    return best;
}

/// In some classes the cores are a poor guide, and the minutiae may show an alignment that is at least as
/// good.
bool minutiaeKnowBetter(const TaggedFtrSet& first, const TaggedFtrSet& second, int agreementByCores) {
    // Goes on only if either class is 8, or both are 0, or both are 1; -1 marks classes that
    // differ.
    const int sharedClass = first.patternClass == second.patternClass ? first.patternClass : -1;
    if (first.patternClass != 8 && second.patternClass != 8 && sharedClass != 0 && sharedClass != 1)
        return false;

    const auto [similarity, agreement] = anchorAlign(first, second);
    if (agreement < agreementByCores) return false;
    return (agreement >= 92 && similarity > 700) || (sharedClass == 1 && similarity > 1000);
}

}  // namespace

bool restrictToOverlap(const Transform& transform, const TaggedGrid& laidGrid, TaggedFtrSet& first,
                       PassSide& second) {
    constexpr int kReach = 22;
    const CommonArea area{laidGrid, second.set.grid};
    if (area.empty()) return false;
    // Minutiae are judged at their laid positions but removed from the unmoved list, so `first`
    // keeps its own coordinates.
    keepMinutiaeIn(area, kReach, moved(first.minu, transform), first);
    keepWholePairs(keepMinutiaeIn(area, kReach, second.set.minu, second.set), second.table);
    return true;
}

void alignOnSingularPoints(TaggedFtrSet& first, PassSide& second) {
    if (first.minu.empty() || second.set.minu.empty()) return;
    const std::optional<Transform> transform = transformByCores(first, second.set);
    if (!transform) return;

    const TaggedGrid laidGrid = moved(first.grid, *transform);
    const int agreement = gridAgreement(5, laidGrid, second.set.grid);
    // The grid test comes first and spares the anchor search when the cores already fail.
    if (agreement < 81 || minutiaeKnowBetter(first, second.set, agreement)) return;
    restrictToOverlap(*transform, laidGrid, first, second);
}

}  // namespace primary::packed
