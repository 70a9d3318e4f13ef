#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/common/geometry.h"

namespace primary {

/// A minutia of the packed block template. The ranges are what the template can store.
struct TaggedMinu {
    int16_t x = 0;          ///< 0..511
    int16_t y = 0;          ///< 0..511
    uint8_t dir = 0;        ///< 0..239
    uint8_t deviation = 0;  ///< 0..127: how much the ridge orientation varies around the minutia.
    uint8_t quality = 0;    ///< 0..63
    uint8_t type = 0;       ///< 0 ridge ending, 1 bifurcation.

    [[nodiscard]] constexpr Point position() const { return {x, y}; }
    bool operator==(const TaggedMinu&) const = default;
};

/// The minutiae of a packed block template, best quality first.
struct MinuList {
    static constexpr int kCapacity = 50;

    int8_t count = 0;  ///< 0..kCapacity
    uint8_t meanQuality = 0;
    std::array<TaggedMinu, kCapacity> records{};

    [[nodiscard]] int size() const { return count; }
    [[nodiscard]] bool empty() const { return count == 0; }
    [[nodiscard]] bool full() const { return count == kCapacity; }

    TaggedMinu& operator[](int index) { return records[index]; }
    const TaggedMinu& operator[](int index) const { return records[index]; }

    TaggedMinu* begin() { return records.data(); }
    TaggedMinu* end() { return begin() + count; }
    [[nodiscard]] const TaggedMinu* begin() const { return records.data(); }
    [[nodiscard]] const TaggedMinu* end() const { return begin() + count; }

    /// Does nothing when the list is full. Leaves `meanQuality` as it is.
    void append(const TaggedMinu& minutia) {
        if (!full()) records[count++] = minutia;
    }
};

// Callers receive the list in a buffer of their own.
static_assert(sizeof(TaggedMinu) == 8 && sizeof(MinuList) == 402);

/// The mean of the `quality` fields, rounded down; 0 for an empty list.
inline int minuListMeanQuality(const MinuList& list) {
    int sum = 0;
    for (const TaggedMinu& minutia : list) sum += minutia.quality;
    return list.empty() ? 0 : sum / list.size();
}

}  // namespace primary
