/*
 * Compares the surroundings of minutiae independently of how either print was placed. Each chosen
 * minutia is described by its nearest neighbours in its own frame. Two descriptions agree when
 * enough neighbours do, and two prints are rated by how many descriptions of the first find an
 * agreeing one in the second. One counting helper serves both levels.
 */
#include "primary_engine/matching/packed/local_descriptors.h"

#include <algorithm>
#include <cstdlib>

#include "primary_engine/matching/packed/list_comparison.h"

namespace primary::packed {
namespace {

using Neighbour = LocalDescriptor::Neighbour;

// `around` is a copy because it is reordered here; it must hold at least as many minutiae as the
// descriptor has neighbours.
LocalDescriptor describe(const TaggedMinu& minutia, MinuList around) {
    LocalDescriptor descriptor;
    TaggedMinu* next = around.begin();
    for (Neighbour& neighbour : descriptor.neighbours) {
        // A selection sort: its exchanges decide between equally distant neighbours.
        const auto distance = [&](const TaggedMinu& other) { return squaredGap(minutia, other); };
        std::iter_swap(next, std::ranges::min_element(next, around.end(), {}, distance));
        // Subtracting the minutia's own direction cancels rotation: bearing 50 seen from direction
        // 20 gives 30, and so does 150 from 120.
        neighbour = {gap(minutia, *next), wrapDir(bearing(minutia, *next) - minutia.dir),
                     wrapDir(next->dir - minutia.dir)};
        ++next;
    }
    return descriptor;
}

bool neighboursAgree(const Neighbour& a, const Neighbour& b) {
    return std::abs(a.dist - b.dist) < 11 && dirDiff(a.angle1, b.angle1) < 10 &&
           dirDiff(a.angle2, b.angle2) < 10;
}

/// The items of `first` that agree with any item of `second`.
int countAgreeing(const auto& first, const auto& second, auto agree) {
    int count = 0;
    // One item of `second` may serve several of `first`, so swapping the arguments can change the
    // count.
    for (const auto& ours : first)
        count += std::ranges::any_of(second, [&](const auto& theirs) { return agree(ours, theirs); });
    return count;
}

}  // namespace

LocalDescBlock buildLocalDescriptors(const MinuList& list, const IndexList& indexes) {
    constexpr int kNeighbours = std::tuple_size_v<decltype(LocalDescriptor::neighbours)>;
    LocalDescBlock block;
    for (const int index : indexes) {
        if (list[index].quality < 20 || block.full()) continue;
        // Leaving out `index` keeps the minutia from becoming its own nearest neighbour.
        const MinuList around = minutiaeAround(list[index].position(), list, kNeighbours, index);
        if (around.size() >= kNeighbours) block.append(describe(list[index], around));
    }
    return block;
}

bool descriptorsAgree(const LocalDescriptor& first, const LocalDescriptor& second) {
    return countAgreeing(first.neighbours, second.neighbours, neighboursAgree) >= 5;
}

int countAgreeingDescriptors(const LocalDescBlock& first, const LocalDescBlock& second) {
    return countAgreeing(first, second, descriptorsAgree);
}

int matchedDescriptorAgreement(const MinuList& first, const MinuList& second, const TaggedMatchPairs& pairs) {
    const LocalDescBlock ours = buildLocalDescriptors(first, pairs.firstIdx);
    const LocalDescBlock theirs = buildLocalDescriptors(second, pairs.secondIdx);
    // Having nothing to compare stays distinct from comparing and finding no agreement, which is
    // 0.
    return ours.empty() || theirs.empty() ? -1 : countAgreeingDescriptors(ours, theirs);
}

}  // namespace primary::packed
