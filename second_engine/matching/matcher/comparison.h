#pragma once

#include <array>
#include <cstdint>

#include "second_engine/matching/matcher/deformation.h"

namespace tevKNL::matcher {

/// For each minutia of one side, the index of its partner on the other.
using Partners = std::array<int16_t, kMaxMinutiae>;
constexpr int16_t kNoPartner = -1;

/// What the pairs around a final pair say that its hypothesis should be changed by.
struct PairCorrection {
    int rotation = 0;  ///< signed
    Point shift;
};

/// The pairing that the score is made from.
struct FinalPairs {
    PairList list;
    Partners ofB{};
    Partners ofA{};                                        ///< leaves out the minutiae of quality 0
    std::array<PairCorrection, kMaxMinutiae> corrections;  ///< by B minutia; zero unless asked for
};

/// Where a minutia lies in the other print.
enum class Overlap : uint8_t { kOutside, kInside, kDeepInside };
using OverlapFlags = std::array<Overlap, kMaxMinutiae>;

/// The ridge counts of A, allowing for minutiae that sit on the next ridge in B.
struct RidgeModel {
    /// What a minutia adds to its counts towards the minutiae on either side of it.
    using Offsets = std::array<int8_t, 2>;

    PairTable<uint8_t> sides;  ///< (from, to): 0 or 1
    std::array<Offsets, kMaxMinutiae> offsets{};
};

/// A value for each minutia of one side; of B unless it says otherwise.
using PerMinutia = std::array<float, kMaxMinutiae>;

/// One side of a comparison once B lies on A, for the measures that treat both sides alike.
struct OverlaidSide {
    const MatchSide& own;    ///< as it was loaded
    const FtrRecord& laid;   ///< the same in the frame of A
    const FtrRecord& other;  ///< the other side, in the frame of A
    GridSize grid;           ///< of that frame
    const Partners& partners;
    const OverlapFlags& overlap;

    [[nodiscard]] bool isPaired(int index) const { return partners[index] != kNoPartner; }
    [[nodiscard]] bool overlaps(int index) const { return overlap[index] != Overlap::kOutside; }
    [[nodiscard]] Point laidPosition(int index) const { return positionOf(laid.minutiae[index]); }
};

/// Everything that is known about two records, in the order in which it is found out. Each stage writes its
/// part anew before any other reads it.
struct Comparison {
    MatchSide a;
    MatchSide b;  ///< the side that is moved

    Hypotheses hypotheses;
    Alignment alignment;
    Deformation deformation;

    FtrRecord warpedB;  ///< B in the frame of A
    FinalPairs pairs;
    OverlapFlags overlapA{};
    OverlapFlags overlapB{};
    RidgeModel ridges;

    [[nodiscard]] bool involvesPartial() const { return a.isPartial() || b.isPartial(); }
    [[nodiscard]] bool bothReach(FtrLevel level) const {
        return a.record.header.level >= level && b.record.header.level >= level;
    }
    [[nodiscard]] bool usesCells() const {
        return bothReach(kLevelCells) && b.record.header.gridRows > 0 && a.record.header.gridCols > 0;
    }
    [[nodiscard]] bool usesRidgeCounts() const { return bothReach(kLevelNeighbours); }

    [[nodiscard]] Point warpedPosition(int indexB) const { return positionOf(warpedB.minutiae[indexB]); }

    /// From a pair's minutia of A to its minutia of B, in the frame of A.
    [[nodiscard]] Point gapOf(const WeightedPair& pair) const {
        return warpedPosition(pair.b) - a.position(pair.a);
    }

    [[nodiscard]] OverlaidSide sideA() const { return {a, a.record, warpedB, a.grid, pairs.ofA, overlapA}; }
    [[nodiscard]] OverlaidSide sideB() const { return {b, warpedB, a.record, a.grid, pairs.ofB, overlapB}; }
};

}  // namespace tevKNL::matcher
