#include "second_engine/matching/matcher/local_similarity.h"

#include <bit>

namespace tevKNL::matcher {
namespace {

/// The agreement of two neighbours that are the same in every respect, ridge counts included.
constexpr int kFullAgreement = 5120;

using Places = IndexedLocal::Places;

/// Adds `place` to the entries of `table` that lie within `kReach` of `value`.
template <int kReach, size_t kEntries>
void markAround(std::array<Places, kEntries>& table, int value, Places place) {
    // The entry of `value` lies kReach in, so that of `value - kReach` lies at `value`.
    for (Places& entry : std::span{table}.subspan(value, 2 * kReach + 1)) entry |= place;
}

/// Brings the marks beyond either end of a turn round to the directions that they stand for.
void wrapAround(IndexedLocal::AngleTable& table) {
    constexpr int kReach = IndexedLocal::kAngleReach;
    for (int entry = 0; entry < kReach; ++entry) {
        table[entry + kFullTurn] |= table[entry];
        table[entry + kReach] |= table[entry + kReach + kFullTurn];
    }
}

int ridgeWeight(int ridgesA, int ridgesB) {
    if (ridgesA == kNoRidgeCount || ridgesB == kNoRidgeCount) return 16;
    static constexpr std::array kByDifference = {20, 16, 8, 4, 0};
    return kByDifference[std::min(std::abs(ridgesA - ridgesB), 4)];
}

/// Pairs of places in the two lists of neighbours that agree at all, weighed by their agreement.
using Agreements = BoundedList<WeightedPair, kMaxNeighbours * kMaxNeighbours>;

Agreements agreementsOf(const IndexedLocal& a, const MinuLocal& b) {
    // Most neighbours of B resemble none of A's, so they are sifted first.
    std::array<Places, kMaxNeighbours> resembling;
    unsigned resemblingAny = 0;
    for (int placeB = 0; placeB < b.neighbours.size(); ++placeB) {
        resembling[placeB] = a.resembling(b.neighbours[placeB]);
        resemblingAny |= (resembling[placeB] != 0 ? 1U : 0U) << placeB;
    }

    Agreements agreements;
    for (; resemblingAny; resemblingAny &= resemblingAny - 1) {
        const int placeB = std::countr_zero(resemblingAny);
        const LocalNbr& ofB = b.neighbours[placeB];
        for (unsigned places = resembling[placeB]; places; places &= places - 1) {
            const int placeA = std::countr_zero(places);
            const LocalNbr& ofA = a.local().neighbours[placeA];
            // A pair without weight is never taken, so it need not be weighed or kept.
            const int ridges = ridgeWeight(ofA.ridgeCount, ofB.ridgeCount);
            if (ridges == 0) continue;
            const int fit = falloff(kDistanceTolerance, std::abs(ofA.distance - ofB.distance)) *
                            falloff(kAngleTolerance, directionDistance(ofA.direction, ofB.direction)) *
                            falloff(kAngleTolerance, directionDistance(ofA.bearing, ofB.bearing));
            const int weight = fit * ridges >> 13;
            if (weight > 0) agreements.append(makePair(placeB, placeA, weight));
        }
    }
    return agreements;
}

}  // namespace

IndexedLocal::IndexedLocal(const MinuLocal& local) : m_local{local} {
    Places place = 1;
    for (const LocalNbr& neighbour : local.neighbours) {
        markAround<kAngleReach>(m_byDirection, neighbour.direction, place);
        markAround<kAngleReach>(m_byBearing, neighbour.bearing, place);
        markAround<kDistanceReach>(m_byDistance, neighbour.distance, place);
        place = static_cast<Places>(place << 1);
    }
    wrapAround(m_byDirection);
    wrapAround(m_byBearing);
}

std::optional<int> localSimilarity(const IndexedLocal& a, const MinuLocal& b,
                                   std::vector<NbrPair>& nbrPairs) {
    Agreements agreements = agreementsOf(a, b);
    if (agreements.size() < 2) return std::nullopt;
    const PairList places = greedyPairs(agreements);
    if (places.size() < 2) return std::nullopt;

    int64_t sum = int64_t{a.local().quality} * b.quality * kFullAgreement;
    for (const WeightedPair& pair : places) {
        const LocalNbr& ofB = b.neighbours[pair.b];
        const LocalNbr& ofA = a.local().neighbours[pair.a];
        nbrPairs.push_back({ofB.index, ofA.index, pair.weight});
        sum += ofB.quality * ofA.quality * pair.weight;
    }
    const int norms = b.qualityNorm * a.local().qualityNorm;
    return norms == 0 ? 0 : static_cast<int>(sum / norms / 16);
}

}  // namespace tevKNL::matcher
