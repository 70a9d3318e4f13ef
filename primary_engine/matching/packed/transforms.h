#pragma once

#include "primary_engine/extraction/formats/tagged_ftr_set.h"
#include "primary_engine/matching/packed/measures.h"

namespace primary::packed {

/// A turn by `rotation` (0..239) about `centre`, followed by a shift.
struct Transform {
    Point centre;
    int rotation = 0;
    Point shift;
};

/// The transform that lays `from` on `to`, direction and all.
Transform layOnto(const Feature auto& from, const Feature auto& to) {
    return {from.position(), wrapDir(to.dir - from.dir), to.position() - from.position()};
}

// These move positions and turn directions (a delta has none). They differ in how they come down from Q14 to
// pixels, and the scores depend on which is used where.

/// Offsets from the centre are rounded to nearest when positive, and down otherwise.
void rotateMinuList(MinuList& list, const Transform& transform);
void rotateSgList(TaggedSgList& points, const Transform& transform);

/// Offsets are rounded down.
void rotateMinuListTrunc(MinuList& list, const Transform& transform);

/// Each product is rounded down before it is summed. The grid stays as it is.
void rotateTaggedFtrSet(TaggedFtrSet& set, const Transform& transform);

/// Each cell takes the turned orientation of the cell that its centre comes from, or none from outside.
void rotateOrtGrid(TaggedGrid& grid, const Transform& transform);

/// A copy of `list` after rotateMinuList.
inline MinuList moved(MinuList list, const Transform& transform) {
    rotateMinuList(list, transform);
    return list;
}

/// A copy of `grid` after rotateOrtGrid.
inline TaggedGrid moved(TaggedGrid grid, const Transform& transform) {
    rotateOrtGrid(grid, transform);
    return grid;
}

}  // namespace primary::packed
