/*
 * Compares two prints cell by cell once B has been warped onto A's grid, and condenses the result
 * into factors and correlations. The comparisons read A's record and the warped B at the same row
 * and column, so the warped B must be ready first; B's own record serves for totals over its own
 * grid. footprintFactor also needs the alignment and the deformation field. restrictToOverlap is
 * the one function that writes: it changes A's record, the warped B and the final pairs, so
 * measures taken after it see the reduced data.
 */
#include "second_engine/matching/matcher/cell_overlap.h"

#include <cmath>
#include <limits>

#include "second_engine/matching/matcher/final_pairing.h"

namespace tevKNL::matcher {
namespace {

using imgStd::orientationDistance;

constexpr int kFullSimilarity = 255;

bool isClear(const FtrCell& cell, int minWeight) { return cell.isValid() && cell.weight >= minWeight; }

/// 0..255 for orientations up to 5 steps apart, falling to 0 at 17.
int orientSimilarityOf(const FtrCell& first, const FtrCell& second) {
    const int excess = std::max(orientationDistance(first.orientation, second.orientation) - 5, 0);
    // Integer steps: a distance of 11 has an excess of 6 and gives 6 * 255 / 12 = 127.
    return excess >= 12 ? 0 : (12 - excess) * kFullSimilarity / 12;
}

/// Each print's low and high share of confirmed cells.
struct ShareLimits {
    float low;
    float high;

    // Maps low..high onto 0..1, lifts it by `floor` and caps it at 1. With limits 0.15 and 0.75, a
    // share of 0.45 and a floor of 0.1 give 0.5 + 0.1 = 0.6. A share below `low` can come out
    // negative, so callers must rule it out before taking a root.
    [[nodiscard]] float scaled(float share, float floor) const {
        return std::min(1.0F, (share - low) / (high - low) + floor);
    }
};

/// The cells that a rectangle spans; empty until one is added.
struct CellBox {
    // The corners start inverted, so the first cell added sets both of them, and joining an
    // untouched box to another by min and max leaves the other as it is.
    Cell first{FtrRecord::kGridSide, FtrRecord::kGridSide};
    Cell last{-1, -1};

    void add(Cell cell) {
        first = {std::min(first.row, cell.row), std::min(first.col, cell.col)};
        last = {std::max(last.row, cell.row), std::max(last.col, cell.col)};
    }
    // The difference of the outer columns, not their count: a single cell has width 0. The union
    // spans in footprintFactor are measured the same way.
    [[nodiscard]] int width() const { return last.col - first.col; }
    [[nodiscard]] int height() const { return last.row - first.row; }
};

/// How far the box around both prints may reach along one axis, and where it stops being plausible.
struct SpanLimits {
    int limit;
    int outer;

    // Spans of 16 and 10 give a limit of 16 + 3 = 19 and an outer bound of 16 + 10 - 3 = 23. The
    // outer bound is kept at least one above the limit, because slack divides by their difference.
    SpanLimits(int spanA, int spanB) {
        const int larger = std::max(spanA, spanB);
        limit = std::min(larger + std::max(larger / 8, 3), 25);
        outer = std::max(std::min(spanA + spanB - 3, 25), limit + 1);
    }

    // 0.5 at the limit, falling evenly to 0 at the outer bound: with 19 and 23, a union of 21
    // gives 0.25.
    [[nodiscard]] float slack(int unionSpan) const {
        return static_cast<float>(outer - unionSpan) * 0.5F / static_cast<float>(outer - limit);
    }
};

}  // namespace

OverlapCells countOverlapCells(const Comparison& comparison) {
    constexpr int kMinWeight = 9;
    OverlapCells counts;
    for (const Cell cell : comparison.a.grid.cells()) {
        const FtrCell& own = cellIn(comparison.a.record, cell);
        if (!isClear(own, kMinWeight)) continue;
        ++counts.a;
        const FtrCell& laid = cellIn(comparison.warpedB, cell);
        if (isClear(laid, kMinWeight) && orientationDistance(own.orientation, laid.orientation) <= 16)
            ++counts.agree;
    }
    // B is counted on its own grid, not as warped, so cells that the warp carries off A's grid
    // still count against its share.
    for (const Cell cell : comparison.b.grid.cells())
        counts.b += isClear(cellIn(comparison.b.record, cell), kMinWeight) ? 1 : 0;
    return counts;
}

float overlapAreaFactor(const Comparison& comparison) {
    const OverlapCells counts = countOverlapCells(comparison);
    // This also keeps both divisors below from being 0.
    if (std::min({counts.a, counts.b, counts.agree}) < 4) return 0;
    const auto agree = static_cast<float>(counts.agree);
    float shareB = agree / static_cast<float>(counts.b);
    float shareA = agree / static_cast<float>(counts.a);
    if (comparison.involvesPartial()) {
        // A partial print can confirm just a part of a full one, so the full print's share is set
        // to pass its limit and the partial print's share decides.
        if (!comparison.b.isPartial()) shareB = 1;
        if (!comparison.a.isPartial()) shareA = 1;
    }
    const auto limitsOf = [](const MatchSide& side) {
        return side.isPartial() ? ShareLimits{0.4F, 0.9F} : ShareLimits{0.15F, 0.75F};
    };
    const ShareLimits limitsA = limitsOf(comparison.a);
    const ShareLimits limitsB = limitsOf(comparison.b);
    // Leaving here also keeps both scaled shares at 0.1 or more, so the root below is of a
    // positive number.
    if (shareA < limitsA.low || shareB < limitsB.low) return 0.1F;
    if (shareA >= limitsA.high && shareB >= limitsB.high) return 1;
    // The geometric mean lets a weak share pull down a strong one. For two full prints with shares
    // 0.45 and 0.8, it is the root of 0.6 * 1, about 0.77.
    return std::sqrt(limitsA.scaled(shareA, 0.1F) * limitsB.scaled(shareB, 0.1F));
}

OrientAgreement cellOrientAgreement(const Comparison& comparison) {
    int64_t cosines = 0;
    int weights = 0;
    int both = 0;
    int cellsA = 0;
    for (const Cell cell : comparison.a.grid.cells()) {
        const FtrCell& own = cellIn(comparison.a.record, cell);
        if (own.weight == 0) continue;
        ++cellsA;
        const FtrCell& laid = cellIn(comparison.warpedB, cell);
        // An orientation of kHalfTurn or more stands for none. Such a cell of A has already been
        // counted in cellsA, so it lowers fractionA without touching the mean cosine.
        if (laid.weight == 0 || own.orientation >= kHalfTurn || laid.orientation >= kHalfTurn) continue;
        const int turn = own.orientation - laid.orientation;
        const int weight = std::min(own.weight, laid.weight);
        // The turn may be negative, and the table is indexed from 0, so a full turn is added. The
        // weaker of the two weights counts, so a faint cell cannot gain influence from a strong
        // partner.
        cosines += int64_t{imgStd::cosTableQ16[turn < 0 ? turn + kFullTurn : turn]} * weight;
        weights += weight;
        ++both;
    }
    int cellsB = 0;
    for (const Cell cell : comparison.b.grid.cells()) cellsB += cellIn(comparison.b.record, cell).weight != 0;

    OrientAgreement agreement;
    // The table's cosines are scaled by 65536, which is divided out last.
    if (weights > 0) agreement.agree = static_cast<float>(cosines) / static_cast<float>(weights) / 65536;
    if (both >= 1) {
        agreement.fractionB = static_cast<float>(both) / static_cast<float>(cellsB);
        agreement.fractionA = static_cast<float>(both) / static_cast<float>(cellsA);
    }
    return agreement;
}

float cellOrientCorrelation(const Comparison& comparison) {
    constexpr int kMinWeight = 9;
    int64_t sum = 0;
    int64_t squaresB = 0;
    int64_t squaresA = 0;
    for (const Cell cell : comparison.a.grid.cells()) {
        const FtrCell& own = cellIn(comparison.a.record, cell);
        const FtrCell& laid = cellIn(comparison.warpedB, cell);
        if (!isClear(own, kMinWeight) || !isClear(laid, kMinWeight)) continue;
        // The similarity enters this sum but not the squares, so cells that differ in orientation
        // lower the result: one pair of weights 20 and 10 with similarity 127 gives 25400 / 10 /
        // 20 / 255, about 0.5, where equal orientations would give 1.
        sum += int64_t{laid.weight} * own.weight * orientSimilarityOf(laid, own);
        squaresB += laid.weight * laid.weight;
        squaresA += own.weight * own.weight;
    }
    const double rootB = std::sqrt(static_cast<double>(squaresB));
    const double rootA = std::sqrt(static_cast<double>(squaresA));
    // Each counted cell weighs at least 9, so a root this small means that no pair of cells was
    // compared.
    if (rootB < 0.01 || rootA < 0.01) return 0;
    return static_cast<float>(static_cast<double>(sum) / rootB / rootA / kFullSimilarity);
}

float cellConflictFactor(const FtrRecord& a, const FtrRecord& b) {
    constexpr int kMinWeight = 9;
    const auto isRidgeKind = [](uint8_t kind) { return kind == 2 || kind == 3; };
    float factor = 1;
    for (const Cell cell : gridOf(a.header).cells()) {
        const FtrCell& first = cellIn(a, cell);
        const FtrCell& second = cellIn(b, cell);
        if (!isClear(first, kMinWeight) || !isClear(second, kMinWeight)) continue;
        const bool sameRidgeKind =
            isRidgeKind(first.kind) && isRidgeKind(second.kind) && first.kind == second.kind;
        // Conflicts multiply, each by the weaker weight: weights 32 and 48 cost 32 * 0.2 / 64 =
        // 0.1, so one such cell leaves 0.9 and two leave 0.81.
        if (!sameRidgeKind && orientationDistance(second.orientation, first.orientation) > 8)
            factor *= 1 - static_cast<float>(std::min(first.weight, second.weight)) * 0.2F / 64;
    }
    return factor;
}

Footprint footprintFactor(const Comparison& comparison) {
    constexpr int kMinWeight = 40;
    const Alignment& alignment = comparison.alignment;
    const CellField& field = comparison.deformation.field;

    int cellsB = 0;
    CellBox boxB;
    for (const Cell cell : comparison.b.grid.cells()) {
        if (!isClear(cellIn(comparison.b.record, cell), kMinWeight)) continue;
        // Counted before the deformation is looked up, so cells with no known place on A still
        // belong to B's total.
        ++cellsB;
        const CellDeform& deform = field[cell];
        if (!deform.isKnown()) continue;
        // Each cell moves by its own rotation and shift from the field, about the centre that the
        // whole alignment shares.
        const Point laid = rotateShift(cellCentre(cell), normalTurn(deform.wholeRotation()), alignment.centre,
                                       deform.wholeShift());
        // cellAt does not clamp to a grid as cellOf does, so the box can reach beyond A's grid and
        // show how far B sticks out.
        boxB.add(cellAt(laid));
    }
    int cellsA = 0;
    int cellsBoth = 0;
    CellBox boxA;
    for (const Cell cell : comparison.a.grid.cells()) {
        if (!isClear(cellIn(comparison.a.record, cell), kMinWeight)) continue;
        ++cellsA;
        boxA.add(cell);
        cellsBoth += isClear(cellIn(comparison.warpedB, cell), kMinWeight) ? 1 : 0;
    }

    if (cellsBoth < 4) return {.factor = 0};
    // More than 40% of either print is overlap enough. As cellsBoth is at least 4 here, a total of
    // 0 also leaves at this point and never becomes a divisor below.
    if (100 * cellsBoth > 40 * cellsB || 100 * cellsBoth > 40 * cellsA) return {};
    const auto both = static_cast<float>(cellsBoth);
    // The geometric mean of both shares catches overlaps that are moderate on both sides: 20
    // common cells out of 50 and 100 give the root of 0.4 * 0.2, about 0.28, which is enough.
    if (std::sqrt(both * both / static_cast<float>(cellsB) / static_cast<float>(cellsA)) > 0.25F) return {};

    const int unionWidth = std::max(boxA.last.col, boxB.last.col) - std::min(boxA.first.col, boxB.first.col);
    const int unionHeight = std::max(boxA.last.row, boxB.last.row) - std::min(boxA.first.row, boxB.first.row);
    const SpanLimits across{boxA.width(), boxB.width()};
    const SpanLimits down{boxA.height(), boxB.height()};
    // Both axes must stay below their limit to pass outright, while a single axis at its outer
    // bound is enough to fail.
    if (unionWidth < across.limit && unionHeight < down.limit) return {};
    if (unionHeight >= down.outer || unionWidth >= across.outer) return {.factor = 0, .isImplausible = true};
    // Both slacks are positive here, since neither union has reached its outer bound. With both
    // unions at their limit this is 0.5 + 0.5 = 1; with both halfway to the outer bound it is
    // 0.75.
    return {.factor = std::sqrt(down.slack(unionHeight) * across.slack(unionWidth)) + 0.5F};
}

int32_t windowMinCell(const Comparison& comparison, Cell centre, int radius, int threshold, bool warped) {
    constexpr int32_t kAllClear = 16;
    constexpr int32_t kSomeFaint = 17;
    const FtrRecord& record = warped ? comparison.warpedB : comparison.a.record;
    // The starting value doubles as the sign of an empty window, which a centre far outside the
    // grid produces.
    int least = std::numeric_limits<int>::max();
    for (const Cell cell : comparison.a.grid.around(centre, radius)) {
        if (comparison.a.grid.contains(cell)) least = std::min<int>(least, cellIn(record, cell).weight);
    }
    return least != std::numeric_limits<int>::max() && least > threshold ? kAllClear : kSomeFaint;
}

CellGrid<float> minuDensityMap(const FtrRecord& record, const OverlapFlags& flags) {
    const GridSize grid = gridOf(record.header);
    CellGrid<float> density{grid};
    for (const Cell cell : grid.cells()) {
        if (!cellIn(record, cell).isValid()) continue;
        const Point centre = cellCentre(cell);
        float sum = 0;
        // Flags and minutiae correspond by index, so flags must cover all used minutiae of this
        // record.
        for (size_t index = 0; index < record.usedMinutiae().size(); ++index) {
            if (flags[index] == Overlap::kOutside) continue;
            const FtrMinu& minutia = record.minutiae[index];
            const Point gap = positionOf(minutia) - centre;
            const auto distance = static_cast<int>(imgStd::intHypot(static_cast<uint32_t>(std::abs(gap.x)),
                                                                    static_cast<uint32_t>(std::abs(gap.y))));
            // The divisor grows by 1 for every 8 pixels, and starts at 1 so that a minutia on the
            // centre does not divide by zero. Quality 80 at distance 20 adds 20 / 3, about 6.7.
            sum += static_cast<float>(minutia.quality) * 0.25F / static_cast<float>((distance >> 3) + 1);
        }
        density[cell] = sum;
    }
    return density;
}

float densityCorrelation(const FtrRecord& a, const FtrRecord& b, const CellGrid<float>& mapA,
                         const CellGrid<float>& mapB) {
    std::vector<Cell> common;
    const GridSize grid = gridOf(a.header);
    for (const Cell cell : grid.cells()) {
        // Each map has the size of its own grid, so a cell must lie within both before either is
        // read.
        if (cellIn(a, cell).isValid() && cellIn(b, cell).isValid() && mapA.size().contains(cell) &&
            mapB.size().contains(cell))
            common.push_back(cell);
    }
    if (common.empty()) return 0;
    double meanA = 0;
    double meanB = 0;
    for (const Cell cell : common) {
        meanA += mapA[cell];
        meanB += mapB[cell];
    }
    meanA /= static_cast<double>(common.size());
    meanB /= static_cast<double>(common.size());
    double products = 0;
    double squaresA = 0;
    double squaresB = 0;
    for (const Cell cell : common) {
        const double deviationA = mapA[cell] - meanA;
        const double deviationB = mapB[cell] - meanB;
        products += deviationA * deviationB;
        squaresA += deviationA * deviationA;
        squaresB += deviationB * deviationB;
    }
    const double rootA = std::sqrt(squaresA);
    const double rootB = std::sqrt(squaresB);
    // A map that is constant over the common cells, as with a single cell, has no deviation to
    // correlate.
    if (rootA < 0.01 || rootB < 0.01) return 0;
    return static_cast<float>(std::max(products / rootA / rootB, 0.0));
}

bool restrictToOverlap(Comparison& comparison) {
    const GridSize grid = comparison.a.grid;
    FtrRecord& a = comparison.a.record;
    FtrRecord& laid = comparison.warpedB;

    CellGrid<int> agreement{grid};
    for (const Cell cell : grid.cells()) {
        const FtrCell& own = cellIn(a, cell);
        const FtrCell& other = cellIn(laid, cell);
        const bool comparable = own.isValid() && other.isValid();
        // Integer division, so weak agreement drops to 0: similarity 255 at weight 32 gives 127,
        // but similarity 21 at weight 3 gives 0.
        agreement[cell] = comparable ? orientSimilarityOf(own, other) * other.weight / 64 : 0;
    }
    // A final pair vouches for the cell where its warped B minutia lies, even if the orientations
    // there disagree. The maximum keeps it from lowering a cell that already agrees better.
    for (const WeightedPair& pair : comparison.pairs.list) {
        const Cell cell = cellOf(comparison.warpedPosition(pair.b), grid);
        agreement[cell] = std::max<int>(agreement[cell], 4 * comparison.b.minutia(pair.b).quality);
    }
    // The means go to a second grid, so that each window reads agreement values that are not yet
    // smoothed.
    CellGrid<bool> agrees{grid};
    for (const Cell centre : grid.cells()) {
        int sum = 0;
        int count = 0;
        for (const Cell cell : grid.around(centre, 1)) {
            sum += agreement[cell];
            ++count;
        }
        // The division truncates, so the mean must reach 1: in a full window of nine otherwise
        // empty cells, a pair of quality 3 adds 12 and passes, while quality 2 adds 8 and fails.
        // At the grid's edge fewer cells share the sum.
        agrees[centre] = sum / count > 0;
    }

    PairList kept = comparison.pairs.list;
    kept.removeIf(
        [&](const WeightedPair& pair) { return !agrees[cellOf(comparison.warpedPosition(pair.b), grid)]; });
    // The minutiae are marked rather than removed, because pairs refer to them by index. They are
    // judged by their own place in A, the pairs above by the warped place of B's minutia.
    for (int index = 0; index < comparison.a.count(); ++index) {
        if (!agrees[cellOf(comparison.a.position(index), grid)]) a.minutiae[index].quality = 0;
    }
    for (const Cell cell : grid.cells()) {
        if (agrees[cell]) continue;
        // The weight is left alone, so a later cellOrientAgreement still counts the cell in A's
        // total but no longer compares it.
        for (FtrCell* emptied : {&cellIn(a, cell), &cellIn(laid, cell)}) {
            emptied->kind = 0;
            emptied->orientation = kHalfTurn;  // the first value that is no orientation
        }
    }
    setFinalPairs(comparison, kept);
    return !kept.empty();
}

}  // namespace tevKNL::matcher
