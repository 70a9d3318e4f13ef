#pragma once

#include <array>
#include <cstdlib>
#include <span>

#include "second_engine/common/ftr_record.h"
#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// A minutia on its way to the record.
struct RawMinu {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t kind = 0;       ///< FtrMinu::kEnding or kBifurcation
    uint8_t direction = 0;  ///< Into the ridge of an ending; kNoDirection once it is deleted.

    static RawMinu at(Point point, uint8_t kind, uint8_t direction) {
        return {static_cast<int16_t>(point.x), static_cast<int16_t>(point.y), kind, direction};
    }

    [[nodiscard]] Point position() const { return {x, y}; }
    [[nodiscard]] bool isEnding() const { return kind == FtrMinu::kEnding; }
    [[nodiscard]] bool isDeleted() const { return direction == kNoDirection; }
    void markDeleted() { direction = kNoDirection; }

    bool operator==(const RawMinu&) const = default;
};

class RawMinuList {
public:
    static constexpr uint32_t kCapacity = 500;

    [[nodiscard]] bool isFull() const { return m_count == kCapacity; }

    /// A full list ignores it.
    void append(RawMinu minutia) {
        if (!isFull()) m_entries[m_count++] = minutia;
    }

    [[nodiscard]] std::span<RawMinu> entries() { return {m_entries.data(), m_count}; }
    [[nodiscard]] std::span<const RawMinu> entries() const { return {m_entries.data(), m_count}; }

    /// Removes the deleted entries and keeps the order of the others.
    void compact() {
        const auto all = entries();
        const auto end =
            std::remove_if(all.begin(), all.end(), [](const RawMinu& m) { return m.isDeleted(); });
        m_count = static_cast<uint32_t>(end - all.begin());
    }

private:
    uint32_t m_count = 0;
    std::array<RawMinu, kCapacity> m_entries{};
};

/// The direction in which `to` lies from `from`: 0 below it, 60 to the right.
inline uint8_t directionTowards(Point from, Point to) {
    return imgStd::lutAtan2(to.x - from.x, to.y - from.y);
}

inline int squaredGap(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

/// The shorter arc between two directions. Unlike imgStd::directionDistance it also takes the 255 of a
/// deleted minutia, which two of the rules go on comparing.
inline int foldedDifference(int a, int b) {
    const int difference = std::abs(a - b);
    return difference <= kHalfTurn ? difference : kFullTurn - difference;
}

}  // namespace tevKNL
