#pragma once

#include "second_engine/extraction/formats/tpl_c.h"

/// Template 'C' version 3: laid out like version 1, with two cores, 74 rated minutiae, and a tail of two
/// deltas and the cells. The packer leaves out points beyond x 255 or y 511.
namespace tevKNL {

/// The kind and quality of a core or delta. The kind `kNoKind` marks an empty slot and ends the list.
template <uint8_t kNoKind>
struct TplC3QualityByte {
    uint8_t bits = kNoKind << 4;

    static TplC3QualityByte of(uint8_t kind, uint8_t quality) {
        return {lowByte(kind << 4 | qualityToNibble(quality))};
    }

    [[nodiscard]] uint8_t kind() const { return bits >> 4; }
    [[nodiscard]] uint8_t quality() const { return qualityFromNibble(bits); }
    [[nodiscard]] bool isEmpty() const { return kind() == kNoKind; }
};

using TplC3CoreSlot = PointSlot;
using TplC3CoreQualityByte = TplC3QualityByte<FtrCore::kNoKind>;
using TplC3DeltaQualityByte = TplC3QualityByte<FtrDelta::kNoKind>;
using TplC3MinuSlot = AngleSlot<0>;

/// The working layout; in a stored template the tail follows the last minutia in use. As constructed it has
/// the bytes that initTplC3 writes.
struct TplC3 {
    struct Tail {
        std::array<PointSlot, 2> deltas;
        std::array<TplC3DeltaQualityByte, 2> deltaQualities;
        CellGridC grid;
    };

    TplCHeader header{.version = 3};
    std::array<uint8_t, 12> filler{};
    uint8_t minuCount = 0;
    BigEndian16 bodyLength;  ///< from the cores to the end of the stored tail
    std::array<TplC3CoreSlot, 2> cores;
    std::array<TplC3CoreQualityByte, 2> coreQualities;
    uint8_t unused = 0;
    std::array<TplC3MinuSlot, 74> minutiae;
    Tail tail;
    uint8_t crc = 0;
};

static_assert(offsetof(TplC3, minuCount) == 19 && offsetof(TplC3, minutiae) == 31 &&
              offsetof(TplC3, tail) == 327 && sizeof(TplC3) == kTplCSize);

uint32_t packTplC3(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out);

/// Accepts the version bytes 0..3, and only marker 7.
void unpackTplC3(TplHeaderInfo& info, common::ByteSpan bytes, FtrRecord& record);

void initTplC3(TplC3& tpl);

/// Returns 13 for a header that unpackTplC3 accepts.
int32_t readHeaderC3(TplHeaderInfo& info, common::ByteSpan bytes);

/// From the working layout to the stored one, returning the body's length, and back. What the tail leaves
/// free becomes zero.
size_t moveTailForward(TplC3& tpl);
void moveTailBack(TplC3& tpl);

/// These take the working layout.
void encodeSingularC3(const FtrRecord& record, TplC3& tpl);
void decodeSingularC3(const TplC3& tpl, FtrRecord& record);
void encodeMinutiaeC3(const FtrRecord& record, TplC3& tpl);
void decodeMinutiaeC3(const TplC3& tpl, FtrRecord& record);

/// Between a direction and degrees from the right. Unlike version 1 both ways round down, so an odd
/// direction comes back one less.
int codeToDegreesC3(uint8_t direction);
uint8_t degreesToCodeC3(int degrees);

// What several versions do alike, under this version's names.
inline constexpr auto& encodeGridC3 = encodeGridC;
inline constexpr auto& decodeGridC3 = decodeGridC;
inline constexpr auto& tplMaxSizeC3 = tplMaxSizeC;
inline constexpr auto& computeCrcC3 = tplCrc8;
inline constexpr auto& checkCrcC3 = checkTplCrc;

}  // namespace tevKNL
