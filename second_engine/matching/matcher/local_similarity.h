#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "second_engine/matching/matcher/match_side.h"

namespace tevKNL::matcher {

/// A neighbour of a B minutia with the neighbour of an A minutia that corresponds to it.
using NbrPair = WeightedPair;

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
        return m_byDirection[other.direction] & m_byBearing[other.bearing] & m_byDistance[other.distance];
    }

private:
    const MinuLocal& m_local;
    std::array<Places, kFullTurn> m_byDirection{};
    std::array<Places, kFullTurn> m_byBearing{};
    std::array<Places, kMaxNeighbourRadius> m_byDistance{};
};

/// How alike two local structures are once B's minutia is turned to the direction of A's: about 256 for
/// equal ones. Appends the neighbours that correspond to `nbrPairs`. Gives and appends nothing unless at
/// least two do.
std::optional<int> localSimilarity(const IndexedLocal& a, const MinuLocal& b, std::vector<NbrPair>& nbrPairs);

}  // namespace tevKNL::matcher
