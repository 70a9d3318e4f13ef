#pragma once

#include <array>
#include <span>

#include "primary_engine/extraction/ftr_set.h"
#include "primary_engine/matching/pair_table/match_result.h"

namespace primary {

constexpr int kFusedImpressions = 3;

/// The matched minutiae of two impressions, after mergePairLists.
struct ImpressionLink {
    int probe = 0;  ///< The impressions, 0..2.
    int gallery = 0;
    PairList pairs;
    PairList conflicts;
};

/// Three impressions, all in the frame of the base impression, and what links them.
struct LinkedImpressions {
    std::array<const FtrMinutiae*, kFusedImpressions> minutiae{};

    /// Base to first other, base to second other, first other to second other.
    std::array<ImpressionLink, 3> links;
};

/// The minutiae that at least two impressions share, as many as fit. Undisputed partners are averaged. Where
/// several minutiae compete for a partner, the impression that resolves most of them is believed.
FtrMinutiae fuseMinutiae(LinkedImpressions impressions);

/// The mean of one or more directions that lie close together, also across the seam between 239 and 0.
int circularMeanDir(std::span<const int> directions);

/// Removes each minutia after the first that has a negative coordinate, or that lies within three pixels of
/// an earlier one on both axes. The last minutia takes its place.
void removeCloseMinutiae(FtrMinutiae& minutiae);

void sortMinutiaeByY(FtrMinutiae& minutiae);

}  // namespace primary
