#pragma once

#include "primary_engine/matching/packed/pass_side.h"
#include "primary_engine/matching/packed/transforms.h"

namespace primary::packed {

/// Cuts both minutia lists, and the table of `second`, down to the area that the prints share under
/// `transform`. `laidGrid` is the grid of `first` after that transform; `first` itself is not moved. False,
/// with nothing changed, when they share no cell.
bool restrictToOverlap(const Transform& transform, const TaggedGrid& laidGrid, TaggedFtrSet& first,
                       PassSide& second);

/// Lays `first` on `second` by their cores and, when the ridge flow confirms it, calls restrictToOverlap.
void alignOnSingularPoints(TaggedFtrSet& first, PassSide& second);

}  // namespace primary::packed
