#pragma once

#include <vector>

#include "primary_engine/matching/pair_table/match_area.h"

namespace primary {

/// A pair of the probe and a pair of the gallery that may be the same two minutiae.
struct Candidate {
    int32_t similarity = 0;  ///< Above 0.
    uint16_t probePair = 0;
    uint16_t galleryPair = 0;
};

/// Lists every two pairs that agree in length and angles, ordered by the probe's pair. Can throw
/// std::bad_alloc.
void findCandidates(const MatchArea& probe, const MatchArea& gallery, const MatchParams& params,
                    std::vector<Candidate>& candidates);

/// The sum of each probe pair's best similarity. `candidates` are ordered by the probe's pair.
int sumOfBestPerProbePair(std::span<const Candidate> candidates);

}  // namespace primary
