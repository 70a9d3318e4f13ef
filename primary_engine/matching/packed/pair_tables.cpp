/*
 * Lists the minutia pairs of a print, gives each a length and two relative angles, and files the
 * records by first angle for the vote. The second print's table must be built first, because
 * maxDistOf takes from it the length bound that buildFirstPairTable needs. Both builders list bare
 * lengths and indexes, then fill in the angles and start the pair at its smaller angle, so that
 * its form does not hang on the order of the minutiae.
 */
#include "primary_engine/matching/packed/pair_tables.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "primary_engine/matching/packed/measures.h"

namespace primary::packed {
namespace {

constexpr int kSecondPairReach = 200;

/// Lists the pairs of usable minutiae whose squared length is `least` or more and whose length is below
/// `reach`, without their geometry, until there are `limit` of them.
void listPairs(const MinuList& list, int least, int reach, int limit, TaggedPairTable& pairs) {
    constexpr int kLeastQuality = 15;
    pairs.clear();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].quality < kLeastQuality) continue;
        for (int j = i + 1; j < list.size(); ++j) {
            const int squared = squaredGap(list[i], list[j]);
            if (list[j].quality < kLeastQuality || squared < least || squared >= reach * reach) continue;
            pairs.append({static_cast<int16_t>(roundSqrt(squared)), 0, 0, 0, static_cast<int16_t>(i),
                          static_cast<int16_t>(j)});
            if (pairs.size() == limit) return;
        }
    }
}

/// A counting sort. Among pairs of one length the later comes first.
void sortByLength(TaggedPairTable& pairs) {
    // A length just below the reach can round up to 200, as for an offset of 199 by 15, so that
    // index needs a slot too.
    std::array<int, kSecondPairReach + 1> ends{};
    for (const TaggedPair& pair : pairs) ++ends[pair.dist];
    std::partial_sum(ends.begin(), ends.end(), ends.begin());
    const TaggedPairTable unsorted = pairs;
    // Filling each length from its end backwards reverses ties: lengths 30, 25, 30 go to places 2,
    // 0 and 1. The copy is needed because these writes would overwrite pairs not yet read.
    for (const TaggedPair& pair : unsorted) pairs[--ends[pair.dist]] = pair;
}

TaggedPair reversed(const TaggedPair& pair) {
    return {pair.dist, pair.lineDir, pair.relAngle2, pair.relAngle1, pair.index2, pair.index1};
}

TaggedPair smallerAngleFirst(const TaggedPair& pair) {
    return pair.relAngle1 > pair.relAngle2 ? reversed(pair) : pair;
}

}  // namespace

void pairGeometry(const MinuList& list, TaggedPair& pair) {
    const TaggedMinu& one = list[pair.index1];
    const TaggedMinu& two = list[pair.index2];
    const int line = bearing(one, two);
    pair.lineDir = static_cast<int16_t>(ortOfDir(line));
    // With a line at 30 and a minutia pointing to 200, the difference of -170 wraps to 70.
    pair.relAngle1 = static_cast<int16_t>(wrapDir(line - one.dir));
    pair.relAngle2 = static_cast<int16_t>(wrapDir(oppositeDir(line) - two.dir));
}

void buildSecondPairTable(const MinuList& list, TaggedPairTable& table) {
    TaggedPairTable found;
    // This limit cuts in the order of the minutia list, before the sort, so the shortest pairs are
    // chosen only from those found by then. Below 150 pairs the truncation drops nothing, and the
    // order is left alone.
    listPairs(list, 20 * 20, kSecondPairReach, list.meanQuality > 45 ? 500 : 350, found);
    if (found.size() >= 150) sortByLength(found);

    // A clear print needs fewer pairs.
    found.truncate(list.meanQuality > 35 ? 150 : 300);
    table.clear();
    for (TaggedPair& pair : found) {
        pairGeometry(list, pair);
        // Angles 50 and 57 give two records, 50 and 70 only one. At most 300 pairs doubled still
        // fit the 600 places of the table before the final cut.
        const bool ambiguous = std::abs(pair.relAngle1 - pair.relAngle2) <= 10;
        table.append(ambiguous ? pair : smallerAngleFirst(pair));
        if (ambiguous) table.append(reversed(pair));
    }
    table.truncate(500);
}

int maxDistOf(const TaggedPairTable& table) {
    int maxDist = 0;
    for (const TaggedPair& pair : table) {
        if (pair.dist > maxDist) maxDist = pair.dist + 1;
    }
    return maxDist;
}

void buildFirstPairTable(const MinuList& list, int maxDist, TaggedPairTable& table) {
    // The 50 is a squared length, about 7 pixels. The vote accepts lengths up to 12 apart, so a
    // pair of 20 can meet one of 8, and the longest may meet one of maxDist + 12.
    listPairs(list, 50, maxDist + 13, TaggedPairTable::kCapacity, table);
    for (TaggedPair& pair : table) {
        pairGeometry(list, pair);
        pair = smallerAngleFirst(pair);
    }
}

Point boundingCentre(const MinuList& list) {
    Point low{10000, 10000};
    Point high;
    for (const TaggedMinu& minutia : list) {
        low = {std::min<int>(low.x, minutia.x), std::min<int>(low.y, minutia.y)};
        high = {std::max<int>(high.x, minutia.x), std::max<int>(high.y, minutia.y)};
    }
    return {(low.x + high.x) / 2, (low.y + high.y) / 2};
}

void PairBucketIndex::build(const TaggedPairTable& table) {
    constexpr int kBucketSize = 19;
    std::array<int, kFullTurn> vacant{};
    for (const TaggedPair& pair : table)
        vacant[pair.relAngle1] = std::min(vacant[pair.relAngle1] + 1, kBucketSize);

    m_starts[0] = 0;
    for (int angle = 0; angle < kFullTurn; ++angle)
        m_starts[angle + 1] = static_cast<int16_t>(m_starts[angle] + vacant[angle]);

    for (int record = 0; record < table.size(); ++record) {
        const TaggedPair& pair = table[record];
        // The count now serves as the number of free places, filled from the back: three records
        // in a bucket starting at 10 go to 12, 11 and 10. At zero the bucket is full and later
        // records are left out.
        if (vacant[pair.relAngle1] == 0) continue;
        m_entries[m_starts[pair.relAngle1] + --vacant[pair.relAngle1]] = {pair.dist, pair.relAngle2,
                                                                          static_cast<int16_t>(record)};
    }
}

}  // namespace primary::packed
