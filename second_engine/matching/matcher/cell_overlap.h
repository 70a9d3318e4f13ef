#pragma once

#include <cstdint>

#include "second_engine/matching/matcher/comparison.h"

/// What the cells of the two prints say about how far they overlap, once B lies on A. The cells of A are
/// compared with those of the warped B at the same place of A's grid. None of these enters the score.
namespace tevKNL::matcher {

/// The cells that show ridges clearly enough to be compared: valid, of weight at least 9.
struct OverlapCells {
    int32_t a = 0;      ///< of A
    int32_t b = 0;      ///< of B's own grid
    int32_t agree = 0;  ///< of A whose warped B cell is one too, at most 16 orientation steps apart
};
OverlapCells countOverlapCells(const Comparison& comparison);

/// 0.1..1 by the share of each print's cells that the other confirms; 0 for fewer than four cells of any
/// count. A print of partial data type needs a higher share; against one, a full print needs none.
float overlapAreaFactor(const Comparison& comparison);

/// The weighted mean cosine of the orientation differences of the cells that both prints show, and the
/// shares of each print's cells that these are. Each is 0.001 when there is nothing to measure.
struct OrientAgreement {
    float agree = 0.001F;
    float fractionB = 0.001F;
    float fractionA = 0.001F;
};
OrientAgreement cellOrientAgreement(const Comparison& comparison);

/// The correlation of the cell weights of both prints, each pair of cells counting by how alike their
/// orientations are: 0..1, and 0 when either print has no clear cell there.
float cellOrientCorrelation(const Comparison& comparison);

/// 1 less a little for each cell of `a`'s grid that both records show clearly with orientations more than 8
/// steps apart, unless both cells are of the same kind 2 or 3.
float cellConflictFactor(const FtrRecord& a, const FtrRecord& b);

/// Whether the regions of clear cells of the two prints could be parts of one finger: 1 when they overlap
/// widely, less as the box around both grows beyond what either covers, 0 when it is far too large or
/// fewer than four cells overlap.
struct Footprint {
    float factor = 1;
    bool isImplausible = false;  ///< the box around both is far too large
};
Footprint footprintFactor(const Comparison& comparison);

/// Whether every cell of A's grid (of the warped B when `warped`) within `radius` rows and columns of
/// `centre` weighs more than `threshold`: 16 when so, 17 when not or when there is no such cell.
int32_t windowMinCell(const Comparison& comparison, Cell centre, int radius, int threshold, bool warped);

/// For each valid cell of the record's grid, the qualities of the flagged minutiae, each the less the further
/// it lies from the cell's centre; 0 for the other cells.
CellGrid<float> minuDensityMap(const FtrRecord& record, const OverlapFlags& flags);

/// The correlation 0..1 of two density maps over the cells of `a`'s grid that are valid in both records; 0
/// when it is negative or cannot be measured.
float densityCorrelation(const FtrRecord& a, const FtrRecord& b, const CellGrid<float>& mapA,
                         const CellGrid<float>& mapB);

/// Keeps only what lies where the cells of both prints agree, or near a final pair: drops the final pairs
/// outside, gives the minutiae of A there quality 0, and empties those cells in A and in the warped B. False
/// when no final pair is left.
bool restrictToOverlap(Comparison& comparison);

}  // namespace tevKNL::matcher
