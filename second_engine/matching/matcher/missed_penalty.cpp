/*
 * Lowers the factors of paired minutiae that have missed ones nearby. A minutia is missed when it
 * is unpaired although the overlap flags place it where both prints show the finger, so pairs and
 * flags must be set first. The penalties of several missed minutiae multiply. Two ways of judging
 * a missed minutia, by cells or by depth, share the same loop.
 */
#include "second_engine/matching/matcher/missed_penalty.h"

#include <algorithm>

namespace tevKNL::matcher {
namespace {

using MissedQuality = int (*)(const OverlaidSide& side, int index);

int qualityByCells(const OverlaidSide& side, int index) {
    // Without a clear cell there the quality is 0, which makes the penalty 1 and changes nothing.
    return expectedQuality(side, index, 38).value_or(0);
}

int qualityByDepth(const OverlaidSide& side, int index) {
    const int quality = side.own.minutia(index).quality;
    // Of the flaggings in overlap.cpp only overlapFlagsByHull gives kDeepInside; after the other
    // two every missed minutia counts half.
    return side.overlap[index] == Overlap::kDeepInside ? quality : quality / 2;
}

/// The penalty of each paired minutia of `side`.
PerMinutia penaltiesOf(const OverlaidSide& side, float severity, MissedQuality missedQuality) {
    PerMinutia penalties = neutralFactor();
    for (int missed = 0; missed < side.own.count(); ++missed) {
        if (side.isPaired(missed) || !side.overlaps(missed)) continue;
        // Squaring spares the doubtful ones: quality 32 gives 0.5, and at severity 0.5 a penalty
        // of 1 - 0.25 * 0.5 = 0.875. Two such minutiae nearby leave about 0.77.
        const float certainty = static_cast<float>(missedQuality(side, missed)) / 64;
        // A quality beyond the scale must not turn the penalty negative, where two would make a reward.
        const float penalty = std::max(1 - certainty * certainty * severity, 0.0F);
        for (int index = 0; index < side.own.count(); ++index) {
            if (side.isPaired(index) && fitsBox(side.own.offset(missed, index), kVicinity))
                penalties[index] *= penalty;
        }
    }
    return penalties;
}

}  // namespace

int cellMean3x3(const FtrRecord& record, GridSize grid, Cell centre) {
    int sum = 0;
    int count = 0;
    for (const Cell cell : grid.around(centre, 1)) {
        if (!cellIn(record, cell).isValid()) continue;
        sum += cellIn(record, cell).weight;
        ++count;
    }
    // Invalid cells are left out of the count too, so weights 40, 50 and 60 among six invalid
    // cells give 50.
    return imgStd::safeDiv(sum, count);
}

std::optional<int> expectedQuality(const OverlaidSide& side, int index, int minCellWeight) {
    const Cell cell = cellAt(side.laidPosition(index));
    if (!side.grid.contains(cell)) return std::nullopt;
    const FtrCell& there = cellIn(side.other, cell);
    if (!there.isValid() || there.weight < minCellWeight) return std::nullopt;

    const FtrMinu& minutia = side.own.minutia(index);
    // The other print's clarity caps the quality: 50 where the mean is 40 counts as 40, or 20 when
    // flagged.
    const int quality = std::min<int>(minutia.quality, cellMean3x3(side.other, side.grid, cell));
    const bool isFlagged = minutia.type >= 32;
    return isFlagged ? quality / 2 : quality;
}

PerMinutia missedPenaltyB(const Comparison& comparison, float severity) {
    return penaltiesOf(comparison.sideB(), severity, qualityByCells);
}

PerMinutia missedPenaltyA(const Comparison& comparison, float severity) {
    // The penalties are indexed by A's minutiae, so they are carried across the pairs to their
    // partners.
    return factorFromPartners(comparison.pairs.list,
                              penaltiesOf(comparison.sideA(), severity, qualityByCells));
}

PerMinutia missedPenaltyBSimple(const Comparison& comparison, float severity) {
    return penaltiesOf(comparison.sideB(), severity, qualityByDepth);
}

PerMinutia missedPenaltyASimple(const Comparison& comparison, float severity) {
    return factorFromPartners(comparison.pairs.list,
                              penaltiesOf(comparison.sideA(), severity, qualityByDepth));
}

}  // namespace tevKNL::matcher
