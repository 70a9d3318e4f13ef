#pragma once

#include "second_engine/matching/matcher/probes.h"

namespace tevKNL::matcher {

/// How a place of B departs from the alignment, for each cell of its distance from the reference pair.
struct Gradient {
    float rotation;
    float dx;
    float dy;
};

struct AlignedPair {
    WeightedPair pair;  ///< weighed by its similarity
    Point shift;        ///< that brings its two minutiae together once B is rotated
    Gradient gradient;
    float trust;  ///< 0..1, by how well the gradient fits those around it
};

using AlignedPairs = BoundedList<AlignedPair, kMaxMinutiae>;

/// How B lies on A as a rigid body, and the pairs of minutiae that say so.
struct Alignment {
    WeightedPair reference{};  ///< the pair that gives the rotation and the shift
    int rotation = 0;
    Point centre;  ///< of the rotation, in B
    Point shift;
    AlignedPairs pairs;
    Probes probes;
};

/// Pairs the minutiae one to one by their similarity, which uses the shortlist up, and lets the best pairs
/// vote for the reference. False when no `quorum` of them agrees.
bool selectAlignment(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses, int quorum,
                     Alignment& alignment);

/// Measures the shift of the alignment, and the shift and gradient of each pair.
void pairShifts(const MatchSide& a, const MatchSide& b, const Hypotheses& hypotheses, Alignment& alignment);

/// Drops the pairs whose shift takes the probes far from their consensus. False when no `quorum` is left.
bool checkSupport(Alignment& alignment, int quorum);

}  // namespace tevKNL::matcher
