#pragma once

#include "common/bounded_list.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"
#include "primary_engine/matching/packed/measures.h"

namespace primary::packed {

/// The matcher looks at no more than two singular points of a kind.
using SgPoints = common::BoundedList<TaggedSgPoint, 2>;

struct CoresAndDeltas {
    SgPoints cores;
    SgPoints deltas;
};

/// The first two cores.
SgPoints coresOf(const TaggedSgList& points);

/// The cores and the deltas that come before a third point of either kind.
CoresAndDeltas splitSgPoints(const TaggedSgList& points);

/// The line between two singular points.
struct Axis {
    Axis(const TaggedSgPoint& a, const TaggedSgPoint& b) : length{gap(a, b)}, dir{bearing(b, a)} {}
    explicit Axis(const SgPoints& two) : Axis{two[0], two[1]} {}

    [[nodiscard]] int ort() const { return ortOfDir(dir); }

    int length;
    int dir;  ///< From the second point to the first.
};

/// Whether two aligned prints have the same cores, to less than `distTol` pixels and `dirTol` steps. Single
/// cores are compared by place and direction, double cores by the length and orientation of their axis.
bool sgAgreement(const TaggedSgList& first, const TaggedSgList& second, int distTol, int dirTol);

/// Whether a core of one print lies within 16 pixels and 7 steps of a core of the other.
bool coresNear(const TaggedSgList& first, const TaggedSgList& second);

}  // namespace primary::packed
