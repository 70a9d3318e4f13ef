#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/common/hull.h"
#include "primary_engine/common/minu_list.h"

/// Measures of how alike two minutia lists are that lie in one frame.
namespace primary::packed {

/// The minutiae that have a counterpart within 13 pixels and 7 steps, counted on the side that has fewer.
int countMatchedMinu(const MinuList& first, const MinuList& second);

struct MatchedCounts {
    int strict;  ///< Directions within 7 steps.
    int loose;   ///< Directions within 10 steps.
};

/// Like countMatchedMinu, within 12 pixels.
MatchedCounts countMatchedTol(const MinuList& first, const MinuList& second);

/// The minutiae within 16 pixels of the other list's hull, counted on the side that has fewer.
int countInsideHulls(const MinuList& first, const MinuList& second, const HullPoly& firstHull);

/// Up to 35 for each minutia of `first`, the more the closer it finds one of `second`, times 100 over the
/// mean length of the lists: about 3500 for equal lists. A minutia settles for the first close one that it
/// meets.
int minuListSimilarity(const MinuList& first, const MinuList& second);

/// A list prepared as the second argument of many calls of minuListSimilarity. The list must outlive it.
class SimilarityTarget {
public:
    explicit SimilarityTarget(const MinuList& list);

    [[nodiscard]] int similarityOf(const MinuList& first) const;

private:
    /// For each band of 8 values of a coordinate, one bit for each minutia that may be near a value in it.
    /// The bands repeat after 512.
    class BandSets {
    public:
        void add(int index, int value, int reach);
        [[nodiscard]] uint64_t near(int value) const { return m_sets[value >> 3 & 63]; }

    private:
        std::array<uint64_t, 64> m_sets{};
    };

    [[nodiscard]] int pointsFor(const TaggedMinu& minutia) const;

    const MinuList& m_list;
    BandSets m_byX;
    BandSets m_byY;
    BandSets m_byDir;
};

/// The minutiae of `list`, but for number `skip`, within the smallest radius of 100, 120, ... 200 pixels
/// about `centre` that holds `wanted` of them; those within 200 when none does.
MinuList minutiaeAround(Point centre, const MinuList& list, int wanted, int skip = -1);

}  // namespace primary::packed
