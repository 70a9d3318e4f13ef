#pragma once

#include <optional>

#include "second_engine/matching/matcher/factors.h"

/// A good minutia in the overlap that found no partner speaks against the pairs around it. `severity` (0..1)
/// is the share that one of quality 64 would take from them.
namespace tevKNL::matcher {

/// The mean weight of the valid cells among `centre` and its eight neighbours; 0 when there is none.
int cellMean3x3(const FtrRecord& record, GridSize grid, Cell centre);

/// How sure it is, on the scale of the qualities, that the other print should show a minutia too. Nothing
/// unless that print has a valid cell of at least `minCellWeight` there.
std::optional<int> expectedQuality(const OverlaidSide& side, int index, int minCellWeight);

/// For the minutiae of B, and of A, that were missed where the other print is clear.
PerMinutia missedPenaltyB(const Comparison& comparison, float severity);
PerMinutia missedPenaltyA(const Comparison& comparison, float severity);

/// The same without regard to the cells. A minutia that is not deep inside counts with half its quality.
PerMinutia missedPenaltyBSimple(const Comparison& comparison, float severity);
PerMinutia missedPenaltyASimple(const Comparison& comparison, float severity);

}  // namespace tevKNL::matcher
