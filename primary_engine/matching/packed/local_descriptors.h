#pragma once

#include <array>

#include "common/bounded_list.h"
#include "primary_engine/matching/packed/match_pairs.h"

namespace primary::packed {

/// A minutia's eight nearest neighbours, nearest first, as it sees them: the same however the finger was
/// placed.
struct LocalDescriptor {
    struct Neighbour {
        int dist;
        int angle1;  ///< Where the neighbour lies, from the direction of the minutia.
        int angle2;  ///< Where the neighbour points, from the direction of the minutia.
    };

    std::array<Neighbour, 8> neighbours;
};

using LocalDescBlock = common::BoundedList<LocalDescriptor, 15>;

/// Describes the first 15 of the given minutiae that are of fair quality and have 8 others within 200 pixels.
LocalDescBlock buildLocalDescriptors(const MinuList& list, const IndexList& indexes);

/// Whether at least 5 neighbours of `first` are found in `second`.
bool descriptorsAgree(const LocalDescriptor& first, const LocalDescriptor& second);

/// The descriptors of `first` that agree with any of `second`.
int countAgreeingDescriptors(const LocalDescBlock& first, const LocalDescBlock& second);

/// countAgreeingDescriptors for the matched minutiae; -1 when those of either print have no descriptor.
int matchedDescriptorAgreement(const MinuList& first, const MinuList& second, const TaggedMatchPairs& pairs);

}  // namespace primary::packed
