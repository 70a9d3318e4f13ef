#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/bounded_list.h"
#include "primary_engine/common/minu_list.h"

namespace primary::packed {

/// Two minutiae of one print. Its length and two angles do not depend on how the finger was placed.
struct TaggedPair {
    int16_t dist;
    int16_t lineDir;    ///< The orientation of the line between them.
    int16_t relAngle1;  ///< Where minutia 2 lies as seen from minutia 1, from the direction of minutia 1.
    int16_t relAngle2;  ///< The same from minutia 2.
    int16_t index1;
    int16_t index2;
};

using TaggedPairTable = common::BoundedList<TaggedPair, 600>;

/// Fills in `lineDir` and the two angles from the indexes.
void pairGeometry(const MinuList& list, TaggedPair& pair);

/// The shortest pairs of 20..199 pixels, at most 500, each from the end with the smaller angle. A pair whose
/// angles are nearly equal is listed from both ends, since the other print may order them differently.
void buildSecondPairTable(const MinuList& list, TaggedPairTable& table);

/// The length of the longest pair, or one more: a pair counts only when it exceeds the bound so far.
int maxDistOf(const TaggedPairTable& table);

/// The first 600 pairs that are not too long to match one of `maxDist`, each from the end with the smaller
/// angle.
void buildFirstPairTable(const MinuList& list, int maxDist, TaggedPairTable& table);

/// The centre of the bounding box of a list; (5000, 5000) for an empty one.
Point boundingCentre(const MinuList& list);

/// The records of a table by `relAngle1`. A bucket holds the first 19 of its angle, the latest in front.
class PairBucketIndex {
public:
    /// Carries what the vote tests first, so that its inner loop reads one flat array.
    struct Entry {
        int16_t dist;
        int16_t relAngle2;
        int16_t record;
    };

    void build(const TaggedPairTable& table);

    /// The entries of buckets `from` up to but excluding `to`, both within 0..240.
    [[nodiscard]] std::span<const Entry> buckets(int from, int to) const {
        return {m_entries.data() + m_starts[from], m_entries.data() + m_starts[to]};
    }

private:
    std::array<int16_t, kFullTurn + 1> m_starts;
    std::array<Entry, TaggedPairTable::kCapacity> m_entries;
};

}  // namespace primary::packed
