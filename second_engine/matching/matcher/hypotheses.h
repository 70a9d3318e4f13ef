#pragma once

#include <span>
#include <vector>

#include "second_engine/common/tev_args.h"
#include "second_engine/matching/matcher/local_similarity.h"

namespace tevKNL::matcher {

/// The supposition that a minutia of B is a certain minutia of A.
struct MatchHyp {
    int16_t score = 0;       ///< 0..512, from the two local structures; 0 when the supposition is given up
    int16_t similarity = 0;  ///< 0..512, from the suppositions about their neighbours as well
    uint8_t rotation = 0;    ///< of B at this place
    uint8_t nbrPairCount = 0;
    int32_t firstNbrPair = 0;
};

/// The hypotheses about all pairs of minutiae.
struct Hypotheses {
    PairTable<MatchHyp> table;            ///< (b, a)
    std::vector<NbrPair> nbrPairs;        ///< of all of them, also those given up
    std::vector<WeightedPair> shortlist;  ///< those that keepTopHyp kept, in the order of the table

    MatchHyp& operator[](const WeightedPair& pair) { return table(pair.b, pair.a); }
    const MatchHyp& operator[](const WeightedPair& pair) const { return table(pair.b, pair.a); }

    std::span<NbrPair> nbrPairsOf(const WeightedPair& pair) {
        return std::span{nbrPairs}.subspan((*this)[pair].firstNbrPair, (*this)[pair].nbrPairCount);
    }
    [[nodiscard]] std::span<const NbrPair> nbrPairsOf(const WeightedPair& pair) const {
        return std::span{nbrPairs}.subspan((*this)[pair].firstNbrPair, (*this)[pair].nbrPairCount);
    }
};

/// The best score and the best similarity of a comparison; the others are scaled to it.
constexpr int kTopScore = 512;

/// Whether the record has a core that is good enough to steer the whole search.
bool hasStrongCore(const FtrRecord& record);

/// Whether two minutiae see their cores in the same place once B is turned by `rotation`.
bool coreAgree(const MinuLocal& b, const MinuLocal& a, int rotation);

/// Forms a hypothesis for each pair that agrees on the core, within the rotation that `limits` allow.
/// False for fewer than three.
bool coreHypotheses(const MatchSide& a, const MatchSide& b, const TevMatchArgs& limits,
                    Hypotheses& hypotheses);

/// Forms a hypothesis for each pair of similar local structures, within the rotation and translation that
/// `limits` allow. False for fewer than three.
bool pairHypotheses(const MatchSide& a, const MatchSide& b, const TevMatchArgs& limits,
                    Hypotheses& hypotheses);

/// Shortlists the best `places` (1..31) hypotheses of each minutia of B, and gives up the others.
void keepTopHyp(Hypotheses& hypotheses, int places);

}  // namespace tevKNL::matcher
