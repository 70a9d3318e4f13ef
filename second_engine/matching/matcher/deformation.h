#pragma once

#include <optional>

#include "second_engine/matching/matcher/alignment.h"

/// Skin stretches, so no rigid motion lays one print on another. The pairs of the alignment give a smooth
/// field over the cells of B that makes up the difference.
namespace tevKNL::matcher {

/// At first a weighted mean of the gradients of the pairs nearby; after `blockDeformation`, the rotation
/// (0..240) and the shift that the cell takes on top of the alignment's rotation.
struct CellDeform {
    float weight;
    float rotation;
    float dx;
    float dy;

    [[nodiscard]] bool isKnown() const { return weight > 0.01F; }
    [[nodiscard]] int wholeRotation() const { return static_cast<int>(rotation); }
    [[nodiscard]] Point wholeShift() const { return {static_cast<int32_t>(dx), static_cast<int32_t>(dy)}; }
};

using CellField = CellGrid<CellDeform>;

struct Deformation {
    CellField measured;  ///< known only where there are pairs nearby
    CellField field;     ///< the same, continued over the whole grid
};

/// The broad trend of the pairs with a plausible gradient. Nothing when it covers fewer than two cells.
std::optional<CellField> buildCellField(const MatchSide& b, const AlignedPairs& pairs);

/// A finer field from all pairs, each by its trust. Nothing when it covers fewer than two cells.
std::optional<CellField> smoothCellField(const MatchSide& b, const AlignedPairs& pairs);

/// Grows the known cells, of which there must be one, until they cover the grid.
void fillCellField(CellField& field);

enum class DeformationOutcome { kFound, kNoField, kTooFewPairs };

/// Drops the pairs whose gradient is further than `tolerance` from the broad trend, and builds the
/// deformation from the others, which must be a `quorum`.
DeformationOutcome blockDeformation(const MatchSide& b, Alignment& alignment, const Gradient& tolerance,
                                    int quorum, Deformation& deformation);

}  // namespace tevKNL::matcher
