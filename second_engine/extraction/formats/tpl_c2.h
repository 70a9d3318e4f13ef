#pragma once

#include "second_engine/extraction/formats/tpl_c.h"

/// Template 'C' version 2: two cores, two deltas, 75 minutiae with their exact directions, and the cells.
/// The packer leaves out points beyond x 255 or y 511.
namespace tevKNL {

/// A core or delta. The kind `kNoKind` marks an empty slot and ends the list.
template <uint8_t kNoKind>
struct TplC2PointSlot {
    uint8_t x = 0;
    uint8_t lowY = 0;
    uint8_t highY = 0;
    uint8_t direction = 0;
    uint8_t quality = 0;
    uint8_t kind = kNoKind;

    [[nodiscard]] bool isEmpty() const { return kind == kNoKind; }
    [[nodiscard]] int y() const { return highY << 8 | lowY; }
};

using TplC2CoreSlot = TplC2PointSlot<FtrCore::kNoKind>;
using TplC2DeltaSlot = TplC2PointSlot<FtrDelta::kNoKind>;
using TplC2MinuSlot = TileSlot;

/// As constructed it has the bytes that initTplC2 writes.
struct TplC2 {
    TplCHeader header{.version = 2};
    uint8_t minuCount = 0;
    std::array<TplC2CoreSlot, 2> cores;
    std::array<TplC2DeltaSlot, 2> deltas;
    std::array<uint8_t, 2> groupSizes{};  ///< the minutiae with y below 256, which come first, and the others
    std::array<TplC2MinuSlot, 75> minutiae;
    CellGridC grid;
    uint8_t unused = 0;
    uint8_t crc = 0;
};

static_assert(offsetof(TplC2, cores) == 8 && offsetof(TplC2, groupSizes) == 32 &&
              offsetof(TplC2, grid) == 334 && sizeof(TplC2) == kTplCSize);

uint32_t packTplC2(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out);

/// Accepts the version bytes 0..2.
void unpackTplC2(TplHeaderInfo& info, common::ByteSpan bytes, FtrRecord& record);

void initTplC2(TplC2& tpl);

/// Returns 13 for a header that unpackTplC2 accepts.
int32_t readHeaderC2(TplHeaderInfo& info, common::ByteSpan bytes);

void encodeSingularC2(const FtrRecord& record, TplC2& tpl);
void decodeSingularC2(const TplC2& tpl, FtrRecord& record);
void encodeMinutiaeC2(const FtrRecord& record, TplC2& tpl);
void decodeMinutiaeC2(const TplC2& tpl, FtrRecord& record);

// What several versions do alike, under this version's names.
inline constexpr auto& encodeGridC2 = encodeGridC;
inline constexpr auto& decodeGridC2 = decodeGridC;
inline constexpr auto& tplMaxSizeC2 = tplMaxSizeC;
inline constexpr auto& computeCrcC2 = tplCrc8;
inline constexpr auto& checkCrcC2 = checkTplCrc;

}  // namespace tevKNL
