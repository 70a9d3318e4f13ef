/*
 * Sorts a print's singular points into cores and deltas and compares the cores of two prints that
 * are already aligned. sgAgreement needs equally many cores on both sides, while coresNear is
 * content with one close pair.
 */
#include "primary_engine/matching/packed/singular_points.h"

#include <cstdlib>

namespace primary::packed {

SgPoints coresOf(const TaggedSgList& points) {
    SgPoints cores;
    for (const TaggedSgPoint& point : points) {
        if (point.isCore) cores.append(point);
    }
    return cores;
}

CoresAndDeltas splitSgPoints(const TaggedSgList& points) {
    CoresAndDeltas split;
    for (const TaggedSgPoint& point : points) {
        SgPoints& kind = point.isCore ? split.cores : split.deltas;
        // Stops at the third point of either kind, so what follows is lost for both kinds: three
        // cores and then a delta give two cores and no delta.
        if (kind.full()) break;
        kind.append(point);
    }
    return split;
}

bool sgAgreement(const TaggedSgList& first, const TaggedSgList& second, int distTol, int dirTol) {
    const SgPoints ours = coresOf(first);
    const SgPoints theirs = coresOf(second);
    // Two prints without cores do not count as agreeing.
    if (ours.empty() || ours.size() != theirs.size()) return false;
    if (ours.size() == 1)
        return gap(ours[0], theirs[0]) < distTol && angleBetween(ours[0], theirs[0]) < dirTol;

    // The orientations are not compared round the circle: 2 and 118 disagree.
    const Axis our{ours};
    const Axis their{theirs};
    return std::abs(our.length - their.length) < distTol && std::abs(our.ort() - their.ort()) < dirTol;
}

bool coresNear(const TaggedSgList& first, const TaggedSgList& second) {
    for (const TaggedSgPoint& ours : coresOf(first)) {
        for (const TaggedSgPoint& theirs : coresOf(second)) {
            if (closerThan(ours, theirs, 16) && angleBetween(ours, theirs) < 7) return true;
        }
    }
    return false;
}

}  // namespace primary::packed
