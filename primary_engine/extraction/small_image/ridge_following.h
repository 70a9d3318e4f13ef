#pragma once

#include <optional>

#include "common/bounded_list.h"
#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/small_image/label_map.h"
#include "primary_engine/extraction/small_image/minu_cand.h"

/// Finds minutiae without a skeleton, by walking along each ridge until it ends or meets one already walked.
namespace primary::small_image {

/// What a walk along the ridges reads, and the map in which it leaves its track.
struct RidgeScene {
    const RowImage& ridges;  ///< Grey, darkest along the middle of each ridge.
    const RowImage& field;
    LabelMap& labels;
};

enum class RidgeStatus {
    kGoesOn,
    kEnds,
    kMeetsRidge,
    kLoops,  ///< It has come back to one of its last positions.
    kLost,   ///< It has left the finger.
};

/// A few successive positions of a walk.
using Track = common::BoundedList<Point, 8>;

struct RidgeEnd {
    RidgeStatus status = RidgeStatus::kLost;
    Point position;
    int dir = -1;                ///< Back along the ridge; -1 when that is unknown.
    bool isShort = false;        ///< The walk ended too soon to give a direction.
    Label hitLabel = kUntraced;  ///< Of the ridge that it met.
    Track firstPositions;        ///< From the start on, three pixels apart.
};

/// Traces the ridges near the points of an 8-pixel grid into `scene.labels`, which must be all untraced, and
/// returns their ends.
MinuCandList scanRidgeSeeds(const RidgeScene& scene);

/// Traces the ridge near `seed`, a pixel with an orientation, both ways under the label `nextLabel`, which it
/// then advances, and adds its ends to `candidates`. False when there is no untraced ridge.
bool traceRidgeFrom(Point seed, const RidgeScene& scene, MinuCandList& candidates, Label& nextLabel);

/// Walks from `start` along `dir` to the end of the ridge, and labels the way.
RidgeEnd followRidge(Point start, int dir, const RidgeScene& scene, Label label);

/// As followRidge, but gives the candidate that the end makes, if any.
std::optional<MinuCand> followRidgeEnd(Point start, int dir, const RidgeScene& scene, Label label);

/// What it means for a walk with the given last positions that recentre has answered `next`.
RidgeStatus probeStatus(std::optional<Point> next, const LabelMap& labels, const Track& recent);

/// Labels a line three pixels wide, but for its points on the border of the image.
void drawTraceSegment(Point from, Point to, const RidgeScene& scene, Label label);

/// The direction of a bifurcation at `fork`: midway between `dir`, in which the walk came from `earlier`, and
/// the branch of the ridge `label` that runs within 45 degrees of it. -1 when there is no such branch.
int ridgeDirectionAt(Point fork, Point earlier, int dir, Label label, const RidgeScene& scene);

}  // namespace primary::small_image
