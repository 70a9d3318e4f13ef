/*
 * Measures how far two minutia lists in one frame resemble each other, by counting counterparts,
 * by counting minutiae near the other's hull, or by summing points for closeness. Minutiae are
 * tracked as bits of a 64-bit word, so a list must not exceed 64 entries. For the points,
 * SimilarityTarget files one list in bands of x, y and direction on construction; a query
 * intersects three bands and checks the survivors exactly.
 */
#include "primary_engine/matching/packed/list_comparison.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "primary_engine/matching/packed/measures.h"

namespace primary::packed {
namespace {

// Counterparts are not assigned one to one. Two minutiae of `first` near the same one of `second`
// give 2 on one side and 1 on the other, and the smaller count stands.
int countWithCounterpart(const MinuList& first, const MinuList& second, int squaredTol, int dirTol) {
    int ours = 0;
    uint64_t theirs = 0;
    for (const TaggedMinu& minutia : first) {
        uint64_t found = 0;
        for (int i = 0; i < second.size(); ++i) {
            if (squaredGap(minutia, second[i]) < squaredTol && angleBetween(minutia, second[i]) < dirTol) {
                found |= uint64_t{1} << i;
            }
        }
        ours += found != 0;
        theirs |= found;
    }
    return std::min(ours, std::popcount(theirs));
}

int countNearHull(const MinuList& list, const HullPoly& hull) {
    if (hull.count < 3) return 0;
    const auto isNear = [&](const TaggedMinu& minutia) {
        return pointNearHull(minutia.position(), hull, 16);
    };
    return static_cast<int>(std::ranges::count_if(list, isNear));
}

constexpr int kPlaceReach = 16;
constexpr int kDirReach = 10;

}  // namespace

int countMatchedMinu(const MinuList& first, const MinuList& second) {
    return countWithCounterpart(first, second, 170, 8);
}

MatchedCounts countMatchedTol(const MinuList& first, const MinuList& second) {
    return {countWithCounterpart(first, second, 145, 8), countWithCounterpart(first, second, 145, 11)};
}

int countInsideHulls(const MinuList& first, const MinuList& second, const HullPoly& firstHull) {
    HullPoly secondHull;
    if (!hullOfMinuList(second, secondHull)) return 0;
    return std::min(countNearHull(first, secondHull), countNearHull(second, firstHull));
}

int minuListSimilarity(const MinuList& first, const MinuList& second) {
    return SimilarityTarget{second}.similarityOf(first);
}

void SimilarityTarget::BandSets::add(int index, int value, int reach) {
    // Value 100 with reach 16 is filed in bands 10 to 14. The mask folds negative bands and those
    // past 63 back into the array, so values 512 apart share a band and a hit is merely a
    // candidate.
    for (int band = (value - reach) >> 3; band <= (value + reach) >> 3; ++band)
        m_sets[band & 63] |= uint64_t{1} << index;
}

SimilarityTarget::SimilarityTarget(const MinuList& list) : m_list{list} {
    for (int i = 0; i < list.size(); ++i) {
        m_byX.add(i, list[i].x, kPlaceReach);
        m_byY.add(i, list[i].y, kPlaceReach);
        // A direction is also near those across the seam between 239 and 0.
        m_byDir.add(i, list[i].dir, kDirReach);
        // Direction 5 is also filed as 245, which covers band 29, where a query for 236 looks.
        m_byDir.add(i, list[i].dir + (list[i].dir < kHalfTurn ? kFullTurn : -kFullTurn), kDirReach);
    }
}

inline int SimilarityTarget::pointsFor(const TaggedMinu& minutia) const {
    constexpr int kWorstMisfit = 35;
    constexpr int kGoodEnough = 20;
    int misfit = kWorstMisfit;
    uint64_t nearby = m_byX.near(minutia.x) & m_byY.near(minutia.y) & m_byDir.near(minutia.dir);
    // Candidates come in list order, as the lowest bit is cleared each time. Offsets of 5 and 4
    // with a turn of 3 make a misfit of 12, worth 23 points; that is below 20, so a closer one
    // further on is not looked at.
    for (; nearby != 0 && misfit >= kGoodEnough; nearby &= nearby - 1) {
        const TaggedMinu& other = m_list[std::countr_zero(nearby)];
        const int dx = std::abs(other.x - minutia.x);
        const int dy = std::abs(other.y - minutia.y);
        const int turn = angleBetween(other, minutia);
        if (dx <= kPlaceReach && dy <= kPlaceReach && turn <= kDirReach)
            misfit = std::min(misfit, dx + dy + turn);
    }
    return kWorstMisfit - misfit;
}

int SimilarityTarget::similarityOf(const MinuList& first) const {
    int points = 0;
    for (const TaggedMinu& minutia : first) points += pointsFor(minutia);
    // Rounds down, so one minutia against none also gives 0 and must not reach the division.
    const int meanCount = (first.size() + m_list.size()) / 2;
    return meanCount == 0 ? 0 : points * 100 / meanCount;
}

MinuList minutiaeAround(Point centre, const MinuList& list, int wanted, int skip) {
    MinuList found;
    for (int radius = 100; radius <= 200 && found.size() < wanted; radius += 20) {
        // Each wider circle contains the earlier one, so it is gathered afresh. The result can
        // hold more than `wanted`.
        found.count = 0;
        for (int i = 0; i < list.size(); ++i) {
            if (i != skip && squaredDistance(list[i].position(), centre) < radius * radius)
                found.append(list[i]);
        }
    }
    return found;
}

}  // namespace primary::packed
