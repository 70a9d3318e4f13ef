#pragma once

#include "second_engine/extraction/formats/tpl_c.h"

/// Template 'C' version 1: three cores and 120 minutiae without quality or type. The flat operations write
/// it, and the primary engine can read it. Of an x beyond 255 it keeps the low byte, of a y nine bits.
namespace tevKNL {

using TplC1Core = PointSlot;
using TplC1Minu = AngleSlot<0x3F>;

/// As constructed it has the bytes that initTplC1 writes.
struct TplC1 {
    TplCHeader header{.version = 1};
    std::array<uint8_t, 12> filler = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t minuCount = 0;
    BigEndian16 bodyLength;  ///< of the cores and the minutiae in use
    std::array<TplC1Core, 3> cores;
    std::array<TplC1Minu, 120> minutiae;
    uint8_t crc = 0;
};

static_assert(offsetof(TplC1, minuCount) == 19 && offsetof(TplC1, cores) == 22 &&
              offsetof(TplC1, minutiae) == 31 && sizeof(TplC1) == kTplCSize);

uint32_t packTplC1(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out);

/// Accepts any version byte. Reads the cores only behind marker 7, and not the data type.
void unpackTplC1(TplHeaderInfo& info, common::ByteSpan bytes, FtrRecord& record);

void initTplC1(TplC1& tpl);

/// Returns 0 for a header that unpackTplC1 accepts.
int32_t readHeaderC1(TplHeaderInfo& info, common::ByteSpan bytes);

void encodeCoresC1(const FtrRecord& record, TplC1& tpl);
void decodeCoresC1(const TplC1& tpl, FtrRecord& record);
void encodeMinutiaeC1(const FtrRecord& record, TplC1& tpl);
void decodeMinutiaeC1(const TplC1& tpl, FtrRecord& record);

/// A quality of 0..100 as 0..63. Only 0 stays 0.
uint8_t rescaleQuality63(uint8_t quality);

/// Between a direction and degrees from the right, rounding both ways, so that every direction comes back.
int codeToDegrees(uint8_t direction);
uint8_t degreesToCode(int degrees);

// What all versions do alike, under this version's names.
inline constexpr auto& tplMaxSizeC1 = tplMaxSizeC;
inline constexpr auto& computeCrcC1 = tplCrc8;
inline constexpr auto& checkCrcC1 = checkTplCrc;

}  // namespace tevKNL
