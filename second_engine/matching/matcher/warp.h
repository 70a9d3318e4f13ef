#pragma once

#include "second_engine/matching/matcher/deformation.h"

/// Moves the features of B into the frame of A.
namespace tevKNL::matcher {

/// Rotates a feature about `centre` and shifts it. A coordinate that leaves its 16 bits stops at their end,
/// and a missing direction stays missing.
void transformMinu(FtrMinu& minutia, int rotation, Point centre, Point shift);
void transformDelta(FtrDelta& delta, int rotation, Point centre, Point shift);

/// Moves the minutiae of `record`, a copy of B, each with the deformation of its cell.
void warpMinutiaeOnly(FtrRecord& record, const Alignment& alignment, const CellField& field);

/// The same for its cores and deltas as well.
void warpMinutiae(FtrRecord& record, const Alignment& alignment, const CellField& field);

/// The field as the cells of A see it. A cell on which none of B lands takes the deformation of the nearest
/// one within three rows and columns, or stays unknown.
CellField transferCellField(const CellField& field, const Alignment& alignment, GridSize gridA);

/// Gives `warped` the grid of A, and in each cell the cell of B that comes to lie there.
void warpCells(const MatchSide& b, const Alignment& alignment, const CellField& fieldOverA,
               FtrRecord& warped);

}  // namespace tevKNL::matcher
