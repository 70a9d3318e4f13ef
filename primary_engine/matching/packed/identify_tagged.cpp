/*
 * Searches a gallery of packed templates in two stages. A quick estimate of each template against
 * the probe yields an order, and the full matcher then walks the gallery in that order until a
 * score passes. Since the search stops at the first pass, the order decides both the effort and
 * which of several matching templates is returned.
 */
#include "primary_engine/matching/packed/identify_tagged.h"

#include <algorithm>
#include <memory>
#include <new>
#include <numeric>
#include <span>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/tagged_tpl.h"
#include "primary_engine/matching/packed/match_tagged.h"
#include "primary_engine/matching/packed/prescreen.h"

namespace primary {
namespace {

/// The most that 16-bit indexes can tell apart.
constexpr int kLargestRankedGallery = 65536;

common::ByteSpan templateAt(const uint8_t* templates, size_t index) {
    return {templates + index * kTaggedTplSize, kTaggedTplSize};
}

std::unique_ptr<int[]> tryAllocate(size_t count) {
    return std::unique_ptr<int[]>{new (std::nothrow) int[count]};
}

/// Ten rounds of an exchange sort. The order in which it leaves the rest decides who is found first.
template <typename Index>
void rank(const int* scores, std::span<Index> order) {
    std::iota(order.begin(), order.end(), Index{0});
    for (size_t place = 0; place < std::min<size_t>(order.size(), 10); ++place) {
        for (Index& rival : order.subspan(place + 1)) {
            // `rival` refers into `order`, so a swap changes the leader for the remaining
            // comparisons. Scores 5, 9, 7 give the order 1, 0, 2 after the first round and 1, 2, 0
            // after the second; equal scores are not exchanged.
            if (scores[order[place]] < scores[rival]) std::swap(order[place], rival);
        }
    }
}

/// False when memory is lacking.
template <typename Index>
bool prescreen(const uint8_t* probe, const uint8_t* gallery, std::span<Index> order) {
    const std::unique_ptr<int[]> scores = tryAllocate(order.size());
    if (!scores) return false;
    const TaggedFtrSet probeSet = decodeForMatching(templateAt(probe, 0));
    for (size_t i = 0; i < order.size(); ++i)
        scores[i] = packed::prescreenScore(decodeForMatching(templateAt(gallery, i)), probeSet);
    rank(scores.get(), order);
    return true;
}

}  // namespace

void DevAlgRankScores(const int* scores, int count, uint16_t* order) {
    // A negative count would become a huge size in the cast.
    if (count > 0) rank(scores, std::span{order, static_cast<size_t>(count)});
}

int DevAlgPrescreenTagged(const uint8_t* probe, const uint8_t* gallery, int count, uint16_t* order) {
    // An empty gallery is accepted: it ranks nothing and returns 1.
    if (probe == nullptr || gallery == nullptr || order == nullptr || count < 0 ||
        count > kLargestRankedGallery)
        return 0;
    return prescreen(probe, gallery, std::span{order, static_cast<size_t>(count)}) ? 1 : 0;
}

int DevAlgIdentifyTagged(const uint8_t* probe, const uint8_t* gallery, int count, int level) {
    if (probe == nullptr || gallery == nullptr || count < 1) return kSearchNotStarted;
    // Full ints, so the limit of the 16-bit order does not apply to this search.
    const std::unique_ptr<int[]> indexes = tryAllocate(count);
    if (!indexes) return kOutOfMemory;
    const std::span order{indexes.get(), static_cast<size_t>(count)};
    // A single template skips the ranking, but its index must still be set, as the array starts
    // uninitialised.
    order[0] = 0;
    if (count > 1 && !prescreen(probe, gallery, order)) return kSearchNotStarted;

    for (const int index : order) {
        // The matcher is not symmetric, so the gallery template stays first and the probe second.
        const int score = matchTaggedTpl(templateAt(gallery, index), templateAt(probe, 0), level);
        if (score == kOutOfMemory) return kOutOfMemory;
        if (score >= passThreshold(level)) return index;
    }
    return kNotIdentified;
}

}  // namespace primary
