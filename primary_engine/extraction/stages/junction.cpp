/*
 * Follows the ridges that leave a junction and judges its shape by the angles between them. Each
 * trace erases the ridge behind it, so that the next one finds another branch, and the pixels are
 * painted back or wiped only when all traces are done. The skeleton is therefore incomplete while
 * a junction is being traced. Classification needs nothing but the finished record.
 */
#include "primary_engine/extraction/stages/junction.h"

#include <algorithm>

namespace primary {
namespace {

constexpr int kEdgeMargin = 2;

/// Whether two of the straight neighbours of `at` are ridge and touch each other diagonally.
bool hasCorner(const RowImage& skeleton, Point at) {
    // The mask keeps every other bit of the ring of eight neighbours. Turning the ring by two bits
    // lays each straight neighbour on the next one: 0b0101 leaves a common bit, while the opposite
    // pair 0b0001'0001 leaves none.
    const auto straight = static_cast<uint8_t>(ridgeNeighbours(skeleton, at) & 0b0101'0101);
    return (straight & std::rotl(straight, 2)) != 0;
}

/// The first two pixels do not count: all branches start alike.
bool liesOnAny(std::span<const BranchTrace> branches, Point at) {
    return std::ranges::any_of(branches, [&](const BranchTrace& branch) {
        const auto points = branch.trail.points();
        return points.size() > 2 && std::find(points.begin() + 2, points.end(), at) != points.end();
    });
}

/// Leaves the pixels erased, except one at which the ridge ends or forks.
BranchEvent traceBranch(RowImage& skeleton, Point centre, std::span<const BranchTrace> earlier,
                        Trail& trail) {
    HiddenFlanks flanks{skeleton};
    Point at = centre;
    for (int step = 0; step < Trail::kCapacity; ++step) {
        if (!skeleton.contains(at, kEdgeMargin)) return BranchEvent::Edge;
        trail.add(at);
        // An earlier trace leaves the pixel of its ending or fork in the skeleton, and a later
        // branch can run into it. The point is already in the trail, so the trail includes the
        // meeting place.
        if (liesOnAny(earlier, at)) {
            skeleton[at] = kValley;
            return BranchEvent::Junction;
        }
        // At the first two pixels the other branches would be counted as well. From then on the
        // way back is erased, so the count holds only ways ahead: 1 means that the ridge simply
        // goes on.
        if (step > 1) {
            const int waysOn = crossingCount(skeleton, at);
            if (waysOn == 0) return BranchEvent::Ending;
            if (waysOn == 2) return BranchEvent::Junction;
            if (waysOn > 2) return BranchEvent::Tangle;
        }
        at = eraseAndStep(skeleton, at);
        // With such a corner, the second step could slip over to a neighbouring branch. The flanks
        // are hidden for that one step only.
        if (step == 0 && hasCorner(skeleton, centre)) flanks.hide(centre, at);
        if (step == 1) flanks.reveal();
    }
    return BranchEvent::Long;
}

}  // namespace

JunctionRecord traceJunction(RowImage& skeleton, Point centre, bool keep) {
    JunctionRecord junction;
    junction.centre = centre;
    if (!skeleton.contains(centre, kEdgeMargin)) return junction;
    for (BranchTrace& branch : junction.branches) {
        if (crossingCount(skeleton, centre) == 0) break;
        // Only the finished branches are passed, not the one whose trail is being filled.
        branch.event = traceBranch(skeleton, centre, std::span{junction.branches}.first(junction.branchCount),
                                   branch.trail);
        // The trail has at least the centre in it, because the centre passed the same margin test
        // above.
        branch.dir = lineDir(centre, branch.trail.last());
        ++junction.branchCount;
    }
    // Painting waits for the last trace, since restored pixels would be followed again. Wiping is
    // needed too: traces leave ending and fork pixels standing.
    for (const BranchTrace& branch : junction.branches) {
        paintPixels(skeleton, branch.trail.points(), keep ? kRidge : kValley);
    }
    return junction;
}

JunctionShape classifyJunction(const JunctionRecord& junction) {
    if (junction.branchCount < JunctionRecord::kBranches) return JunctionShape::Other;
    std::array angles{junction.angleBetween(0, 1), junction.angleBetween(1, 2), junction.angleBetween(0, 2)};
    std::ranges::sort(angles);
    const auto [narrowest, middle, widest] = angles;

    // Two branches nearly in line, and the third nearly square to them.
    if (widest > 110 && narrowest >= 51 && middle <= 69) return JunctionShape::T;
    if (widest >= 94 && narrowest >= 31 && middle <= 92) return JunctionShape::Y;
    return JunctionShape::Other;
}

}  // namespace primary
