#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/extraction/formats/tagged_ftr_set.h"
#include "primary_engine/matching/packed/grids.h"
#include "primary_engine/matching/packed/pair_tables.h"

namespace primary::packed {

/// One of the two prints as a pass works on it: moved, and cut down to the area that both share.
struct PassSide {
    TaggedFtrSet set;
    TaggedPairTable table;
    PairBucketIndex index;  ///< Valid during the vote only.
};

/// The new index of each item of a shortened list, or kDropped.
template <int Capacity>
using Renumbering = std::array<int16_t, Capacity>;
using MinuRenumbering = Renumbering<MinuList::kCapacity>;
using PairRenumbering = Renumbering<TaggedPairTable::kCapacity>;
constexpr int16_t kDropped = -1;

/// Keeps the minutiae of `set` that, at their places in `placed`, are less than `reach` from a cell of
/// `area`. `placed` may be the list itself. The mean quality stays that of the whole print.
MinuRenumbering keepMinutiaeIn(const CommonArea& area, int reach, const MinuList& placed, TaggedFtrSet& set);

/// Keeps the pairs that still have both their minutiae.
PairRenumbering keepWholePairs(const MinuRenumbering& minutiae, TaggedPairTable& table);

}  // namespace primary::packed
