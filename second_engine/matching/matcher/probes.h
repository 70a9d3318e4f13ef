#pragma once

#include <array>
#include <optional>
#include <span>

#include "second_engine/matching/matcher/hypotheses.h"

/// Each pair of minutiae stands for an alignment of the two prints. To see which alignments agree, they all
/// carry the same 25 points of B over to A.
namespace tevKNL::matcher {

constexpr int kMaxAlignmentCandidates = 15;

struct ProbePoint {
    Point position;                                      ///< in B
    BoundedList<Point, kMaxAlignmentCandidates> mapped;  ///< in A, by each candidate
    Point consensus;                                     ///< where most of them put it
    int weight = 0;                                      ///< how many and how closely; 0 without a consensus
};

using Probes = std::array<ProbePoint, 25>;

/// Finds the consensus of a probe, which takes `quorum` candidates.
void probeConsensus(ProbePoint& probe, int quorum);

/// The candidate that stays closest to the consensus of all probes, when any comes near one.
std::optional<int> voteProbes(const Probes& probes);

/// Lays out the probes around the candidates (1..15), and gives the index of the one that they vote for.
std::optional<int> voteAlignment(const MatchSide& a, const MatchSide& b, const Hypotheses& hypotheses,
                                 std::span<const WeightedPair> candidates, int quorum, Probes& probes);

}  // namespace tevKNL::matcher
