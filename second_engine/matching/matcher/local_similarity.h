#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "second_engine/matching/matcher/match_side.h"

namespace tevKNL::matcher {

/// A neighbour of a B minutia with the neighbour of an A minutia that corresponds to it.
using NbrPair = WeightedPair;

/// How far a direction or bearing, and a distance, of two corresponding neighbours may differ.
constexpr int kAngleTolerance = 20;
constexpr int kDistanceTolerance = 31;

/// A local structure of A, prepared for comparison with many of B: three look-ups tell which of its
/// neighbours come into question for a neighbour of theirs.
class IndexedLocal {
public:
    /// One bit for each place in the list of neighbours.
    using Places = uint16_t;

    /// `local` must outlive it.
    explicit IndexedLocal(const MinuLocal& local);

    [[nodiscard]] const MinuLocal& local() const { return m_local; }

    /// Its neighbours that are within the tolerances of all three values of `other`.
    [[nodiscard]] Places resembling(const LocalNbr& other) const {
        return m_byDirection[kAngleReach + other.direction] & m_byBearing[kAngleReach + other.bearing] &
               m_byDistance[kDistanceReach + other.distance];
    }

    /// How far from a neighbour's own value its marks reach. Each table begins and ends as far beyond its
    /// values, so that marking a neighbour needs no bounds.
    static constexpr int kAngleReach = kAngleTolerance - 1;
    static constexpr int kDistanceReach = kDistanceTolerance - 1;

    using AngleTable = std::array<Places, kFullTurn + 2 * kAngleReach>;
    using DistanceTable = std::array<Places, kMaxNeighbourRadius + 2 * kDistanceReach>;

private:
    const MinuLocal& m_local;
    AngleTable m_byDirection{};
    AngleTable m_byBearing{};
    DistanceTable m_byDistance{};
};

/// How alike two local structures are once B's minutia is turned to the direction of A's: about 256 for
/// equal ones. Appends the neighbours that correspond to `nbrPairs`. Gives and appends nothing unless at
/// least two do.
std::optional<int> localSimilarity(const IndexedLocal& a, const MinuLocal& b, std::vector<NbrPair>& nbrPairs);

}  // namespace tevKNL::matcher
