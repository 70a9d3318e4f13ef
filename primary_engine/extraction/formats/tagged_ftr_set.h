#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/minu_list.h"

namespace primary {

/// A core or a delta.
struct TaggedSgPoint {
    static constexpr uint8_t kNoDir = 255;

    int16_t x = 0;    ///< 0..511
    int16_t y = 0;    ///< 0..511
    uint8_t dir = 0;  ///< 0..239 for a core, kNoDir for a delta.
    bool isCore = false;

    [[nodiscard]] constexpr Point position() const { return {x, y}; }
    bool operator==(const TaggedSgPoint&) const = default;
};

struct TaggedSgList {
    static constexpr int kCapacity = 4;

    int8_t spCount = 0;  ///< As the template claims it, so that the validator sees it. Iterate by size().
    std::array<TaggedSgPoint, kCapacity> sp{};

    [[nodiscard]] int size() const { return std::clamp<int>(spCount, 0, kCapacity); }

    TaggedSgPoint* begin() { return sp.data(); }
    TaggedSgPoint* end() { return begin() + size(); }
    [[nodiscard]] const TaggedSgPoint* begin() const { return sp.data(); }
    [[nodiscard]] const TaggedSgPoint* end() const { return begin() + size(); }

    /// Does nothing when the list is full.
    void append(const TaggedSgPoint& point) {
        const int index = size();
        if (index == kCapacity) return;
        sp[index] = point;
        spCount = static_cast<int8_t>(index + 1);
    }
};

/// The ridge orientation of each 16 x 16 block.
struct TaggedGrid {
    static constexpr int kCellSide = 16;
    static constexpr int kCapacity = 625;
    static constexpr uint8_t kNone = 255;

    uint8_t gridCols = 0;
    uint8_t gridRows = 0;
    std::array<uint8_t, kCapacity> ortGrid{};  ///< Row after row: 0..119 or kNone.

    /// At most kCapacity.
    [[nodiscard]] int cellCount() const { return gridCols * gridRows; }

    /// The cell under a pixel; kNone outside the grid.
    [[nodiscard]] int orientationAt(Point pixel) const {
        // A negative coordinate becomes a huge one.
        const unsigned col = static_cast<unsigned>(pixel.x) / kCellSide;
        const unsigned row = static_cast<unsigned>(pixel.y) / kCellSide;
        return col < gridCols && row < gridRows ? ortGrid[row * gridCols + col] : kNone;
    }
};

/// A finger as the small-image extractor describes it and the packed block matcher compares it.
struct TaggedFtrSet {
    static constexpr uint8_t kMagic = 'A';
    static constexpr uint8_t kHeaderLen = 4;
    static constexpr int kMaxSide = 510;
    static constexpr int kMaxCoordinate = 511;

    uint8_t magic = 0;
    uint8_t headerLen = 0;  ///< Where the first block of the template starts.
    int16_t width = 0;      ///< Of the image; stored halved, like `height`.
    int16_t height = 0;
    uint8_t patternClass = 0;  ///< 0..10
    uint8_t coverage = 0;
    uint8_t ridgeDensity = 0;
    std::array<uint16_t, 4> refX{};  ///< The reference points of the pattern classifier, 0..511.
    std::array<uint16_t, 4> refY{};
    TaggedGrid grid;
    TaggedSgList singular;
    MinuList minu;
};

/// Whether a decoded record can be compared: the right magic, at most 4 singular points, a known pattern
/// class and 3..50 minutiae.
inline bool checkTaggedFtrSet(const TaggedFtrSet& set) {
    return set.magic == TaggedFtrSet::kMagic && set.singular.spCount <= TaggedSgList::kCapacity &&
           set.patternClass <= 10 && set.minu.count >= 3 && set.minu.count <= MinuList::kCapacity;
}

}  // namespace primary
