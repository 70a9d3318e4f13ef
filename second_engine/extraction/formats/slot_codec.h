#pragma once

#include <bit>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "second_engine/common/ftr_record.h"

/// The slots that the template formats are built from, and the codes inside them.
namespace tevKNL {

/// A struct of single bytes, which therefore is its own stored form on every target.
template <class T>
concept Slot = std::is_trivially_copyable_v<T> && alignof(T) == 1;

template <Slot T>
common::MutableByteSpan bytesOf(T& slot) {
    return {reinterpret_cast<uint8_t*>(&slot), sizeof slot};
}

/// The next slot, or one of zeros when the bytes run out.
template <Slot T>
T readSlot(common::ByteReader& in) {
    std::array<uint8_t, sizeof(T)> bytes{};
    std::ranges::copy(in.bytes(bytes.size()), bytes.begin());
    return std::bit_cast<T>(bytes);
}

template <Slot T>
void writeSlot(common::ByteWriter& out, T slot) {
    out.bytes(bytesOf(slot));
}

constexpr uint8_t lowByte(int value) { return static_cast<uint8_t>(value); }

/// A quality in four bits, 1..15, and back.
constexpr int qualityToNibble(int quality) { return std::clamp(quality / 4, 1, 15); }
constexpr uint8_t qualityFromNibble(int bits) { return lowByte((bits & 15) * 4); }

/// Each keeps the values that the formats carry and turns every other into "none", in both directions.
constexpr uint8_t coreKindCode(uint8_t kind) { return std::min(kind, FtrCore::kNoKind); }
constexpr uint8_t deltaKindCode(uint8_t kind) { return std::min(kind, FtrDelta::kNoKind); }

/// A cell's kind in two bits, and back. A kind that has no code is written as none.
uint8_t cellKindToCode(uint8_t kind);
uint8_t cellKindFromCode(uint8_t code);

/// A minutia's type in one bit: set for type 3. Every other type is read back as 2.
constexpr int typeToBit(uint8_t type) { return (type & ~FtrMinu::kFlagBits) == 3 ? 1 : 0; }
constexpr uint8_t typeFromBit(int bit) { return lowByte(2 + (bit & 1)); }

/// A core or delta of which only one direction and one kind were stored.
FtrCore storedCore(int x, int y, uint8_t direction, uint8_t quality, uint8_t kind);
FtrDelta storedDelta(int x, int y, uint8_t direction, uint8_t quality, uint8_t kind);

/// A singular point with 8 bits of x and 9 of y. The direction gives up its lowest bit for y.
struct PointSlot {
    uint8_t x = 0;
    uint8_t lowY = 0;
    uint8_t directionAndHighY = 0xFE;

    static PointSlot of(int x, int y, uint8_t direction);

    [[nodiscard]] int16_t y() const { return static_cast<int16_t>((directionAndHighY & 1) << 8 | lowY); }
    [[nodiscard]] uint8_t direction() const { return directionAndHighY & 0xFE; }
};

/// A minutia with 8 bits of x, 9 of y and 9 of an angle in degrees. Six bits are left for the format to use.
template <int kEmptySpareBits>
struct AngleSlot {
    uint8_t x = 0;
    uint8_t lowY = 0;
    uint8_t lowDegrees = 0;
    uint8_t flags = kEmptySpareBits << 2;

    static AngleSlot of(const FtrMinu& minutia, int degrees, int spareBits = kEmptySpareBits) {
        return {lowByte(minutia.x), lowByte(minutia.y), lowByte(degrees),
                lowByte(spareBits << 2 | (degrees >> 8 & 1) << 1 | (minutia.y >> 8 & 1))};
    }

    [[nodiscard]] int16_t y() const { return static_cast<int16_t>((flags & 1) << 8 | lowY); }
    [[nodiscard]] int degrees() const { return (flags & 2) << 7 | lowDegrees; }
    [[nodiscard]] int spareBits() const { return flags >> 2; }
};

/// A minutia placed within its tile of 256 by 256 pixels.
struct TileSlot {
    static constexpr int kTileSide = 256;

    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t direction = 0;
    uint8_t flags = 0;  ///< the type's three flags, the type bit, the quality
};

struct Tiling {
    int across;
    int down;

    [[nodiscard]] int tiles() const { return across * down; }
};

/// Minutiae in the order of their tiles, row by row, and within a tile in the order of the record.
struct TiledMinutiae {
    common::Bytes counts;  ///< for each tile
    std::vector<TileSlot> slots;
    common::Bytes recordIndices;  ///< for each slot
};

/// Takes the first `capacity` minutiae that lie on a tile and have a direction.
TiledMinutiae encodeTiles(const FtrRecord& record, Tiling tiling, size_t capacity);

/// Sets the record's minutiae and their count. The caller has made sure that `counts` add up to the slots.
/// Throws imgStd::CLogicError 15 for more than the record holds and for a direction above 239.
void decodeTiles(common::ByteSpan counts, Tiling tiling, std::span<const TileSlot> slots, FtrRecord& record);

/// How many minutiae a table of counts announces.
size_t totalOf(common::ByteSpan counts);

struct CellSlot {
    uint8_t orientation = 0;
    uint8_t kindAndWeight = 0;

    static CellSlot of(const FtrCell& cell);

    [[nodiscard]] FtrCell cell() const;
};

}  // namespace tevKNL
