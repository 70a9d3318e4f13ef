/*
 * Fuses three linked impressions by using up their pair lists, of which fuseMinutiae has its own
 * copy. Conflicts are first spread to every pair that touches them, then gathered into connected
 * clusters, and each cluster contributes the minutiae of one impression. The pairs still
 * undisputed are averaged, over three partners where the base has one in both others. The helpers
 * at the end tidy a finished set.
 */
#include "primary_engine/matching/fusion/fused_minutiae.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <utility>

#include "primary_engine/common/geometry.h"
#include "primary_engine/matching/fusion/pair_lists.h"

namespace primary {
namespace {

using Links = std::array<ImpressionLink, 3>;

/// Some minutiae of each impression.
using Cluster = std::array<std::bitset<FtrMinutiae::kMaxMinutiae>, kFusedImpressions>;

/// Takes the undisputed pair with minutia `index` of `impression` out of `link`, if it has one.
std::optional<IndexPair> takePair(ImpressionLink& link, int impression, int index) {
    // A link joins two of the three impressions, so the third has nothing to find in it.
    if (impression != link.probe && impression != link.gallery) return std::nullopt;
    const PairSide side = impression == link.probe ? PairSide::kProbe : PairSide::kGallery;
    const int position = findIndexInList(link.pairs, index, side);
    if (position < 0) return std::nullopt;
    // One removal is enough, since undisputed pairs are one-to-one and a minutia occurs at most
    // once on a side.
    return removeIndexPair(link.pairs, position);
}

/// A minutia in conflict with one impression is not averaged with the other either.
void spreadConflicts(Links& links) {
    // If minutia 5 of one impression is in conflict in one link, its undisputed pair with minutia
    // 7 in another link becomes a conflict too, and then 7 is disputed in turn. The sweep repeats
    // until nothing moves, because a pair can be added to a link that has already been passed.
    bool moved = true;
    const auto dispute = [&](int impression, int index) {
        for (ImpressionLink& link : links) {
            if (const std::optional<IndexPair> pair = takePair(link, impression, index)) {
                link.conflicts.add(*pair);
                moved = true;
            }
        }
    };
    while (std::exchange(moved, false)) {
        for (const ImpressionLink& link : links) {
            // The count is read afresh each time, as dispute() can lengthen the very list that is
            // being walked.
            for (int k = 0; k < link.conflicts.pairCount; ++k) {
                dispute(link.probe, link.conflicts[k].probe);
                dispute(link.gallery, link.conflicts[k].gallery);
            }
        }
    }
}

/// Adds the conflicts of `link` that touch `cluster` to it and removes them. Returns whether there were any.
bool absorbConflicts(ImpressionLink& link, Cluster& cluster) {
    const int countBefore = link.conflicts.pairCount;
    for (int k = 0; k < link.conflicts.pairCount;) {
        const IndexPair pair = link.conflicts[k];
        // One known end is enough to pull in the other, which may then connect further pairs.
        if (cluster[link.probe][pair.probe] || cluster[link.gallery][pair.gallery]) {
            cluster[link.probe].set(pair.probe);
            cluster[link.gallery].set(pair.gallery);
            // The next pair moves into position k, so k advances only when nothing is removed.
            removeIndexPair(link.conflicts, k);
        } else {
            ++k;
        }
    }
    return link.conflicts.pairCount < countBefore;
}

/// Takes out all conflicts that are connected with the first one of `start`.
Cluster takeCluster(const ImpressionLink& start, Links& links) {
    // `start` must be one of `links` and have a conflict. The seed is one end of that conflict, so
    // the first round removes at least this pair, and the caller's loop comes to an end.
    Cluster cluster;
    cluster[start.probe].set(start.conflicts[0].probe);
    // A minutia found through a later link can touch a pair that was skipped in an earlier one, so
    // all links are searched again until none yields anything.
    for (bool grew = true; std::exchange(grew, false);) {
        for (ImpressionLink& link : links) grew |= absorbConflicts(link, cluster);
    }
    return cluster;
}

void addDisputedMinutiae(LinkedImpressions& impressions, FtrMinutiae& fused) {
    // This has to precede the clusters, or a minutia could be added here and averaged again later.
    spreadConflicts(impressions.links);
    for (const ImpressionLink& link : impressions.links) {
        while (link.conflicts.pairCount > 0) {
            const Cluster cluster = takeCluster(link, impressions.links);
            // With 2, 3 and 1 members the second impression supplies its three minutiae and the
            // others' members are dropped. On a tie the lowest impression wins.
            const auto richest =
                std::ranges::max_element(cluster, {}, [](const auto& members) { return members.count(); });
            const FtrMinutiae& source = *impressions.minutiae[richest - cluster.begin()];
            for (int i = 0; i < source.minuCount; ++i) {
                if ((*richest)[i]) fused.addMinutia(source.minutia(i));
            }
        }
    }
}

/// The mean has the type of the first.
template <size_t Count>
FtrMinutia meanOf(const std::array<FtrMinutia, Count>& partners) {
    constexpr int kCount = Count;
    FtrMinutia sum{.dev = 0};
    std::array<int, Count> directions{};
    for (int k = 0; k < kCount; ++k) {
        sum.x += partners[k].x;
        sum.y += partners[k].y;
        sum.dev += partners[k].dev;
        directions[k] = partners[k].dir;
    }
    return {sum.x / kCount,   sum.y / kCount,   circularMeanDir(directions),
            partners[0].type, sum.dev / kCount, 1};
}

// Relies on the order of the links: the base is the probe of the first two, and the third runs
// between the two others. Each loop takes the pairs it has used up out of the later lists, so that
// these are not fused again.
void addAveragedMinutiae(LinkedImpressions& impressions, FtrMinutiae& fused) {
    auto& [toFirst, toSecond, across] = impressions.links;
    const FtrMinutiae& base = *impressions.minutiae[toFirst.probe];
    const FtrMinutiae& first = *impressions.minutiae[across.probe];
    const FtrMinutiae& second = *impressions.minutiae[across.gallery];

    for (int k = 0; k < toFirst.pairs.pairCount; ++k) {
        const IndexPair pair = toFirst.pairs[k];
        const FtrMinutia inBase = base.minutia(pair.probe);
        const FtrMinutia inFirst = first.minutia(pair.gallery);
        if (const std::optional<IndexPair> third = takePair(toSecond, toSecond.probe, pair.probe)) {
            // The second other impression stands first and therefore decides the type of a
            // threefold mean.
            fused.addMinutia(meanOf(std::array{second.minutia(third->gallery), inBase, inFirst}));
        } else {
            fused.addMinutia(meanOf(std::array{inBase, inFirst}));
        }
        // The minutia of the first other impression is used now, so its pair with the second must
        // not come up again in the last loop.
        takePair(across, across.probe, pair.gallery);
    }
    for (int k = 0; k < toSecond.pairs.pairCount; ++k) {
        const IndexPair pair = toSecond.pairs[k];
        fused.addMinutia(meanOf(std::array{base.minutia(pair.probe), second.minutia(pair.gallery)}));
        takePair(across, across.gallery, pair.gallery);
    }
    for (int k = 0; k < across.pairs.pairCount; ++k) {
        const IndexPair pair = across.pairs[k];
        fused.addMinutia(meanOf(std::array{first.minutia(pair.probe), second.minutia(pair.gallery)}));
    }
}

}  // namespace

FtrMinutiae fuseMinutiae(LinkedImpressions impressions) {
    FtrMinutiae fused;
    // The disputed ones must go first, since spreading the conflicts shortens the lists of pairs
    // to be averaged.
    addDisputedMinutiae(impressions, fused);
    addAveragedMinutiae(impressions, fused);
    return fused;
}

// Needs at least one direction. A spread of half a turn or more is taken to mean that they
// straddle the seam, and the upper ones are counted as negative: 230 and 4 become -10 and 4, whose
// mean of -3 is returned as 237.
int circularMeanDir(std::span<const int> directions) {
    const auto [least, most] = std::ranges::minmax(directions);
    const bool acrossSeam = most - least >= kHalfTurn;
    int sum = 0;
    for (const int dir : directions) sum += acrossSeam && dir >= kHalfTurn ? dir - kFullTurn : dir;
    const int mean = sum / static_cast<int>(directions.size());
    return mean < 0 ? mean + kFullTurn : mean;
}

void removeCloseMinutiae(FtrMinutiae& minutiae) {
    const auto& x = minutiae.minuX;
    const auto& y = minutiae.minuY;
    for (int i = 0; i < minutiae.minuCount; ++i) {
        for (int j = i + 1; j < minutiae.minuCount;) {
            // A distance of 3 is close, one of 4 is not.
            const bool close = std::abs(x[j] - x[i]) < 4 && std::abs(y[j] - y[i]) < 4;
            if (close || x[j] < 0 || y[j] < 0) {
                // Position j now holds the former last minutia, which is yet to be tested, so j
                // stays.
                minutiae.setMinutia(j, minutiae.minutia(--minutiae.minuCount));
            } else {
                ++j;
            }
        }
    }
}

void sortMinutiaeByY(FtrMinutiae& minutiae) {
    // A selection sort: the order it leaves among equal rows is that of the stored template.
    const auto rows = std::span{minutiae.minuY}.first(minutiae.minuCount);
    for (int i = 0; i < minutiae.minuCount; ++i) {
        // Takes the first of equal rows. The swap can still reorder equals: A5, B5, C3 becomes C3,
        // B5, A5.
        const auto top = static_cast<int>(std::min_element(rows.begin() + i, rows.end()) - rows.begin());
        const FtrMinutia displaced = minutiae.minutia(i);
        minutiae.setMinutia(i, minutiae.minutia(top));
        minutiae.setMinutia(top, displaced);
    }
}

}  // namespace primary
