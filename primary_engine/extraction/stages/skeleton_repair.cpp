#include "primary_engine/extraction/stages/skeleton_repair.h"

#include <algorithm>
#include <optional>

#include "primary_engine/extraction/stages/junction.h"

namespace primary {
namespace {

constexpr int kBranches = JunctionRecord::kBranches;

constexpr std::array<int, 2> branchesBesides(int branch) {
    return {branch == 0 ? 1 : 0, branch == 2 ? 1 : 2};
}

/// One of the two junctions that a link joins, and which of its branches the link is.
struct LinkEnd {
    const JunctionRecord& junction;
    int link;

    [[nodiscard]] const Trail& trail(int branch) const { return junction.branches[branch].trail; }

    /// The angle between the two other branches.
    [[nodiscard]] int opening() const {
        const auto [a, b] = branchesBesides(link);
        return junction.angleBetween(a, b);
    }
};

/// The longer of two branches that end at the same pixel.
std::optional<int> longSideOfLoop(const JunctionRecord& junction) {
    for (int a = kBranches - 1; a >= 0; --a) {
        const int b = (a + 1) % kBranches;
        const Trail& first = junction.branches[a].trail;
        const Trail& second = junction.branches[b].trail;
        if (first.last() == second.last()) return first.size() >= second.size() ? a : b;
    }
    return std::nullopt;
}

void removeBranch(RowImage& skeleton, const JunctionRecord& junction, int branch) {
    paintPixels(skeleton, junction.branches[branch].trail.points(), kValley);
    for (const int other : branchesBesides(branch)) {
        paintPixels(skeleton, junction.branches[other].trail.points(), kRidge);
    }
}

/// When both junctions of a link also lead to the same third one, turns that triangle into a star.
bool repairTriangle(RowImage& skeleton, const LinkEnd& here, const JunctionRecord& there) {
    const auto isShort = [](const BranchTrace& branch) { return branch.trail.size() <= 10; };
    if (std::ranges::count_if(here.junction.branches, isShort) < 2) return false;
    for (const int side : branchesBesides(here.link)) {
        const Point third = here.trail(side).last();
        for (const BranchTrace& farSide : there.branches) {
            if (farSide.trail.last() != third) continue;
            for (const Trail* edge : {&here.trail(here.link), &here.trail(side), &farSide.trail}) {
                paintPixels(skeleton, edge->points(), kValley);
            }
            const Point sum = here.junction.centre + there.centre + third;
            for (const Point corner : {there.centre, third, here.junction.centre}) {
                drawLine(skeleton, {sum.x / 3, sum.y / 3}, corner);
            }
            return true;
        }
    }
    return false;
}

/// The first branch of `junction` that passes `at`, else its first branch.
int branchThrough(const JunctionRecord& junction, Point at) {
    for (int branch = 0; branch < kBranches; ++branch) {
        const auto points = junction.branches[branch].trail.points();
        if (std::ranges::find(points, at) != points.end()) return branch;
    }
    return 0;
}

/// Erases `pixels` of a link, and mends the two ridges that it joined.
void cutLink(RowImage& skeleton, std::span<const Point> pixels, const LinkEnd& here, const LinkEnd& there) {
    paintPixels(skeleton, pixels, kValley);
    for (const int branch : branchesBesides(here.link)) {
        const Trail& trail = here.trail(branch);
        paintPixels(skeleton, trail.points().first(std::min(trail.size(), 3)), kRidge);
    }
    for (const int branch : branchesBesides(there.link))
        paintPixels(skeleton, there.trail(branch).points(), kRidge);
}

bool removeFalseLink(RowImage& skeleton, const LinkEnd& here, const JunctionRecord& farJunction) {
    const auto link = here.trail(here.link).points();
    const LinkEnd there{farJunction, branchThrough(farJunction, link[link.size() / 2])};

    // A rung between two parallel ridges, which pulls each of them into a Y.
    if (link.size() < 15 && classifyJunction(here.junction) == JunctionShape::Y &&
        classifyJunction(there.junction) == JunctionShape::Y) {
        cutLink(skeleton, link, here, there);
        return true;
    }
    // Two narrow forks back to back.
    if (link.size() < 6 && here.opening() < 41 && there.opening() < 41) {
        cutLink(skeleton, link.subspan(1, link.size() - 2), here, there);
        return true;
    }
    return false;
}

}  // namespace

void repairJunction(RowImage& skeleton, Point at) {
    if (crossingNumber(skeleton, at) != kJunctionCrossings) return;
    const JunctionRecord junction = traceJunction(skeleton, at, true);
    const auto isLink = [](const BranchTrace& branch) { return branch.event == BranchEvent::Junction; };
    if (junction.branchCount < kBranches || std::ranges::none_of(junction.branches, isLink)) return;

    if (const auto longSide = longSideOfLoop(junction)) {
        removeBranch(skeleton, junction, *longSide);
        return;
    }
    for (int branch = 0; branch < kBranches; ++branch) {
        if (!isLink(junction.branches[branch])) continue;
        const LinkEnd here{junction, branch};
        const JunctionRecord there = traceJunction(skeleton, here.trail(branch).last(), true);
        if (there.branchCount < kBranches) return;
        if (repairTriangle(skeleton, here, there) || removeFalseLink(skeleton, here, there)) return;
    }
}

void repairSkeleton(RowImage& skeleton, const RowImage& field) {
    forEachForegroundRidge(skeleton, field, 21, [&](Point at) { repairJunction(skeleton, at); });
}

}  // namespace primary
