#include "second_engine/matching/matcher/relaxation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevKNL::matcher {
namespace {

constexpr int kMaxRefinement = 10;
constexpr int kRotationSteps = 2 * kMaxRefinement + 1;

/// The votes for the rotation steps, and for as many more as fill the last vector of eight, which count for
/// nothing: the vote then runs in whole vectors.
constexpr int kVoteLanes = (kRotationSteps + 7) / 8 * 8;
using LaneVotes = std::array<int, kVoteLanes>;

/// The rotations that a hypothesis may be turned to, from the first on, as Q16 cosines and sines.
struct RotationRange {
    std::array<int32_t, kVoteLanes> cosine;
    std::array<int32_t, kVoteLanes> sine;
};

RotationRange rotationsFrom(int firstRotation) {
    // The range runs past the last direction at most once.
    const int beforeWrap = std::min(kVoteLanes, kFullTurn - firstRotation);
    const auto copyFrom = [&](const std::array<int32_t, kFullTurn>& table,
                              std::array<int32_t, kVoteLanes>& lanes) {
        std::copy_n(table.begin() + firstRotation, beforeWrap, lanes.begin());
        std::copy_n(table.begin(), kVoteLanes - beforeWrap, lanes.begin() + beforeWrap);
    };
    RotationRange range;
    copyFrom(imgStd::cosTableQ16, range.cosine);
    copyFrom(imgStd::sinTableQ16, range.sine);
    return range;
}

/// Each rotation of `range` gains the length of what is left of the reach in x and in y once it has brought
/// `offsetB` near `offsetA`, and nothing when it misses. Both offsets lead to a neighbour, so their parts
/// are below 256 and the products of `rotate` fit 32 bits.
[[gnu::always_inline]] inline void voteForRotations(Point offsetA, Point offsetB, const RotationRange& range,
                                                    LaneVotes& votes) {
    constexpr int kReach = 24;
    for (int step = 0; step < kVoteLanes; ++step) {
        const int32_t cosine = range.cosine[step];
        const int32_t sine = range.sine[step];
        const int32_t x = kReach - std::abs(offsetA.x - ((offsetB.x * cosine + offsetB.y * sine) >> 16));
        const int32_t y = kReach - std::abs(offsetA.y - ((offsetB.y * cosine - offsetB.x * sine) >> 16));
        const int32_t hits = (x > 0) & (y > 0);
        votes[step] += roundedRoot(hits * (x * x + y * y));
    }
}

/// Written for the compiler to run the lanes of the vote side by side, at whatever width the function that
/// it is built into allows.
[[gnu::always_inline]] inline void refineAll(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses) {
    for (const WeightedPair& pair : hypotheses.shortlist) {
        MatchHyp& hypothesis = hypotheses[pair];
        const int firstRotation = directionDifference(hypothesis.rotation, kMaxRefinement);
        const RotationRange range = rotationsFrom(firstRotation);
        LaneVotes votes{};
        for (const NbrPair& neighbour : hypotheses.nbrPairsOf(pair)) {
            if (hypotheses[neighbour].score <= 0) continue;
            voteForRotations(a.offset(pair.a, neighbour.a), b.offset(pair.b, neighbour.b), range, votes);
        }
        // Without any vote the plateau is the whole range, and its centre the rotation as it was.
        const int step = plateauCentre(std::span{votes}.first(kRotationSteps));
        hypothesis.rotation = static_cast<uint8_t>(wrapDirection(firstRotation + step));
    }
}

void refineNarrow(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses) {
    refineAll(a, b, hypotheses);
}

[[gnu::target("avx2")]] void refineWide(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses) {
    refineAll(a, b, hypotheses);
}

int ridgeWeight(int ridgesA, int ridgesB) {
    if (ridgesA == kNoRidgeCount || ridgesB == kNoRidgeCount) return 96;
    static constexpr std::array kByDifference = {128, 96, 48, 0};
    return kByDifference[std::min(std::abs(ridgesA - ridgesB), 3)];
}

/// The geometric mean of the agreement in x, in y, in rotation and in the ridge count.
int supportOf(const MatchSide& a, const MatchSide& b, const Hypotheses& hypotheses, const WeightedPair& pair,
              const NbrPair& neighbour) {
    const MatchHyp& supporter = hypotheses[neighbour];
    if (supporter.score <= 0) return 0;
    const int turn = directionDistance(hypotheses[pair].rotation, supporter.rotation);
    if (turn >= 16) return 0;
    const Point miss = residualOf(a, b, pair, neighbour, supporter.rotation);
    if (!fitsBox(miss, 20)) return 0;

    const int product = falloff(20, std::abs(miss.x)) * falloff(20, std::abs(miss.y)) * falloff(16, turn) *
                        ridgeWeight(a.ridgeCounts(pair.a, neighbour.a), b.ridgeCounts(pair.b, neighbour.b));
    return static_cast<int>(std::sqrt(std::sqrt(static_cast<double>(product))));
}

int relaxedSimilarity(const MatchSide& a, const MatchSide& b, const Hypotheses& hypotheses,
                      const WeightedPair& pair) {
    const int normA = a.locals[pair.a].qualityNorm;
    const int normB = b.locals[pair.b].qualityNorm;
    if (hypotheses[pair].similarity == 0 || normA == 0 || normB == 0) return 0;

    const auto share = [&](const WeightedPair& of, int support) {
        return static_cast<float>(qualityOf(a, b, of)) *
               static_cast<float>(support * hypotheses[of].similarity);
    };
    float sum = share(pair, 128);
    for (const NbrPair& neighbour : hypotheses.nbrPairsOf(pair)) {
        if (neighbour.weight > 0) sum += share(neighbour, neighbour.weight);
    }
    return static_cast<int>(sum / static_cast<float>(normB) / static_cast<float>(normA));
}

}  // namespace

VectorWidth widestVectors() {
    return __builtin_cpu_supports("avx2") ? VectorWidth::kWide : VectorWidth::kNarrow;
}

void refineRotations(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses, VectorWidth width) {
    (width == VectorWidth::kWide ? refineWide : refineNarrow)(a, b, hypotheses);
}

void refineRotations(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses) {
    refineRotations(a, b, hypotheses, widestVectors());
}

void nbrSupport(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses) {
    for (const WeightedPair& pair : hypotheses.shortlist) {
        for (NbrPair& neighbour : hypotheses.nbrPairsOf(pair)) {
            neighbour.weight = supportOf(a, b, hypotheses, pair, neighbour);
        }
    }
}

void relaxScores(const MatchSide& a, const MatchSide& b, Hypotheses& hypotheses) {
    nbrSupport(a, b, hypotheses);
    for (const WeightedPair& pair : hypotheses.shortlist)
        hypotheses[pair].similarity = hypotheses[pair].score;

    for (int round = 0; round < 3; ++round) {
        int best = 1;
        for (WeightedPair& pair : hypotheses.shortlist) {
            pair.weight = relaxedSimilarity(a, b, hypotheses, pair);
            best = std::max(best, pair.weight);
        }
        for (WeightedPair& pair : hypotheses.shortlist) {
            pair.weight = pair.weight * kTopScore / best;
            hypotheses[pair].similarity = static_cast<int16_t>(pair.weight);
        }
    }
}

}  // namespace tevKNL::matcher
