/*
 * Marks, for both sides of a comparison, which minutiae lie where the other print shows the finger
 * too. Each variant supplies a judge of positions, and flagBothSides applies it to the laid
 * positions and then raises the paired minutiae. The pairs must therefore be final before the
 * flags are set, and flags from an earlier call are overwritten.
 */
#include "second_engine/matching/matcher/overlap.h"

#include "image_library/convex_hull.h"

namespace tevKNL::matcher {
namespace {

// Rows go into p and columns into q. The hull and the points tested against it must both pass
// through here, or the axes would be swapped between them.
imgStd::HullPoint hullPointOf(Point point) { return {.p = point.y, .q = point.x}; }

imgStd::Hull hullOf(const FtrRecord& record) {
    std::vector<imgStd::HullPoint> points;
    points.reserve(record.header.minuCount);
    for (const FtrMinu& minutia : record.usedMinutiae()) points.push_back(hullPointOf(positionOf(minutia)));
    return imgStd::convexHull(std::move(points));
}

/// Flags the minutiae of each side with the function of a position that `judgeFor(side)` gives.
template <typename JudgeFor>
void flagBothSides(Comparison& comparison, JudgeFor judgeFor) {
    const auto flag = [&](const OverlaidSide& side, OverlapFlags& flags) {
        // Made once for each side, so the hull is built once and not again for each minutia.
        const auto judge = judgeFor(side);
        for (int index = 0; index < side.own.count(); ++index) flags[index] = judge(side.laidPosition(index));
    };
    flag(comparison.sideA(), comparison.overlapA);
    flag(comparison.sideB(), comparison.overlapB);

    for (const WeightedPair& pair : comparison.pairs.list) {
        // Relies on the order kOutside, kInside, kDeepInside: the maximum lifts an outside one and
        // leaves a deep one as it is.
        comparison.overlapA[pair.a] = std::max(comparison.overlapA[pair.a], Overlap::kInside);
        comparison.overlapB[pair.b] = std::max(comparison.overlapB[pair.b], Overlap::kInside);
    }
}

Overlap insideIf(bool isInside) { return isInside ? Overlap::kInside : Overlap::kOutside; }

bool showsFinger(const FtrCell& cell) { return cell.kind != 0 && cell.weight > 0; }

}  // namespace

void overlapFlagsByHull(Comparison& comparison) {
    flagBothSides(comparison, [](const OverlaidSide& side) {
        return [hull = hullOf(side.other)](Point position) {
            const int distance = imgStd::hullSignedDist(hull, hullPointOf(position));
            // The distance is negative within the hull: -70 is deep inside, -10 and 16 are inside,
            // and 17 is outside.
            return distance <= -64 ? Overlap::kDeepInside : insideIf(distance <= 16);
        };
    });
}

void overlapFlagsByHullMargin(Comparison& comparison, int margin) {
    flagBothSides(comparison, [margin](const OverlaidSide& side) {
        return [hull = hullOf(side.other), margin](Point position) {
            // The margin is already taken off the distance, so 0 covers the hull and the band
            // around it. No minutia becomes deep inside this way.
            return insideIf(imgStd::hullOutsideDist(hull, hullPointOf(position), margin) == 0);
        };
    });
}

void overlapFlagsByGrid(Comparison& comparison) {
    flagBothSides(comparison, [usesCells = comparison.usesCells()](const OverlaidSide& side) {
        return [side, usesCells](Point position) {
            if (!usesCells) return Overlap::kInside;
            const Cell cell = cellAt(position);
            // The grid is tested first because a laid position can fall outside it, where there is
            // no cell to read.
            return insideIf(side.grid.contains(cell) && showsFinger(cellIn(side.laid, cell)) &&
                            showsFinger(cellIn(side.other, cell)));
        };
    });
}

}  // namespace tevKNL::matcher
