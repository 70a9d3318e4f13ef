#pragma once

#include <array>
#include <cstdint>

namespace primary {

/// A minutia of the probe and a minutia of the gallery, by their indices.
struct IndexPair {
    int probe = 0;
    int gallery = 0;

    [[nodiscard]] IndexPair reversed() const { return {gallery, probe}; }
    bool operator==(const IndexPair&) const = default;
};

struct PairList {
    static constexpr int kCapacity = 128;

    int32_t pairCount = 0;
    std::array<uint16_t, kCapacity> probe{};
    std::array<uint16_t, kCapacity> gallery{};

    IndexPair operator[](int k) const { return {probe[k], gallery[k]}; }

    /// Appends `pair` unless the list holds it already or is full.
    void add(IndexPair pair) {
        if (pairCount == kCapacity) return;
        for (int k = 0; k < pairCount; ++k) {
            if ((*this)[k] == pair) return;
        }
        probe[pairCount] = static_cast<uint16_t>(pair.probe);
        gallery[pairCount] = static_cast<uint16_t>(pair.gallery);
        ++pairCount;
    }
};

/// The outcome of a comparison. The gallery lies on the probe when it is turned by `rotation` about the
/// centre of its minutiae and then shifted.
struct MatchResult {
    uint32_t size = sizeof(MatchResult);  ///< Tells whether this is a MatchResultWithPairs.
    int32_t score = 0;
    int32_t rotation = 0;
    int32_t shiftX = 0;
    int32_t shiftY = 0;
};

/// A MatchResult that also receives the matched minutiae.
struct MatchResultWithPairs : MatchResult {
    MatchResultWithPairs() { size = sizeof(MatchResultWithPairs); }

    PairList pairs;
};

static_assert(sizeof(MatchResult) == 20 && sizeof(MatchResultWithPairs) == 536);

/// The list of `result`, or null when it has none or is null itself.
inline PairList* pairsOf(MatchResult* result) {
    if (!result || result->size != sizeof(MatchResultWithPairs)) return nullptr;
    return &static_cast<MatchResultWithPairs*>(result)->pairs;
}

}  // namespace primary
