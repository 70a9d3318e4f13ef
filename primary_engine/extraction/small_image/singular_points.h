#pragma once

#include "common/bounded_list.h"
#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"

namespace primary::small_image {

struct Core {
    Point position;
    int dir = 0;  ///< Towards the open side of the loop.
};

struct SgPointSet {
    common::BoundedList<Core, 2> cores;
    common::BoundedList<Point, 2> deltas;

    /// The positions of all of them, cores first.
    [[nodiscard]] common::BoundedList<Point, 4> positions() const;
};

/// The clearest cores and deltas of an orientation field.
SgPointSet findSingularPoints(const RowImage& field);

/// The points as a template stores them, cores first.
TaggedSgList copySgPoints(const SgPointSet& points);

/// An 8 x 8 block that may hold a singular point.
struct SingularBlock {
    Point cell;  ///< Column and row among the blocks.
    bool isCore = false;
};
using SingularBlocks = common::BoundedList<SingularBlock, 64>;

/// The blocks around which the orientation makes half a turn. One near the edge of the finger is followed by
/// its neighbour on that side, where the point may lie unseen.
SingularBlocks poincareBlocks(const RowImage& field);

struct SingularCandidate {
    Point position;
    int score = 0;  ///< Its meanOrientationDiff.
    int dir = 0;
};
using SingularCandidates = common::BoundedList<SingularCandidate, 10>;

/// The mean angle between the orientation at `point` and those within 12 pixels. Background lowers it, down
/// to negative values.
int meanOrientationDiff(Point point, const RowImage& field);

/// Adds `candidate`, unless one lies within 15 pixels: of those two the one with the higher score stays.
void mergeSingularCandidate(SingularCandidates& candidates, const SingularCandidate& candidate);

/// Whether the edge of the image or a pixel without orientation lies within 15 pixels in both axes.
bool isNearBackground(Point point, const RowImage& field);

}  // namespace primary::small_image
