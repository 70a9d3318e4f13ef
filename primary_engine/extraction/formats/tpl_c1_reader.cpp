/*
 * Turns a template into a feature record, and that record into a CompactTpl on request. The header
 * bytes are reached by seeking, but the core slots and then the minutia slots are read one after
 * the other from a single reader, so their order must stay. The record gets no orientation map.
 */
#include "primary_engine/extraction/formats/tpl_c1_reader.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "primary_engine/common/geometry.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"

namespace primary {
namespace {

using common::ByteReader;

constexpr size_t kStatusOffset = 4;
constexpr size_t kCountOffset = 19;
// Three core slots of 3 bytes end at 31, where the first 4-byte minutia slot begins; 120 of those
// end at 511.
constexpr size_t kSlotsOffset = 22;
constexpr int kStatusFeatures = 1;
constexpr int kCoreSlots = 3;
constexpr int kMinutiaSlots = 120;

void readCores(ByteReader& in, FtrSingularPoints& points) {
    points.sgCount = 0;
    for (int slot = 0; slot < kCoreSlots; ++slot) {
        const int x = in.u8();
        const int y = in.u16le() & 0x1FF;
        if (x != 0 || y != 0) points.addSingularPoint(x, y, 0, FtrSet::kCore);
    }
}

/// A slot holds the low bytes of x, y and the counter-clockwise angle, then the ninth bits of the last two.
FtrMinutia readMinutia(ByteReader& in) {
    const int x = in.u8();
    const int lowY = in.u8();
    const int lowDegrees = in.u8();
    const int ninthBits = in.u8();
    const int degrees = (ninthBits & 2) << 7 | lowDegrees;
    // Rounds to steps of 1.5 degrees: 90 gives 181 / 3 = 60. Subtracting from two turns reverses
    // the sense of rotation, here to (480 - 60) % 240 = 180, and stays positive even for 511
    // degrees, which is step 341.
    const int nearestStep = (2 * degrees + 1) / 3;
    return {x, (ninthBits & 1) << 8 | lowY, (2 * kFullTurn - nearestStep) % kFullTurn, FtrSet::kEnding};
}

}  // namespace

int tplC1ToFtrSet(common::ByteSpan tpl, FtrSet& features, uint8_t& fingerPosition) {
    ByteReader in{tpl};
    if (!in.has(kSlotsOffset)) return kInvalidTemplate;
    if (in.seek(kStatusOffset).u8() != kStatusFeatures) return kNoFeatureData;
    fingerPosition = in.u8();
    const int count = std::min<int>(in.seek(kCountOffset).u8(), kMinutiaSlots);
    if (count == 0) return kInvalidTemplate;

    features.ridgeRatio = 0;
    features.blkCols = features.blkRows = 0;
    readCores(in.seek(kSlotsOffset), features);
    features.minuCount = 0;
    for (int i = 0; i < count; ++i) features.addMinutia(readMinutia(in));
    // A cut within the slots shows only here, when `features` is already changed.
    return in.ok() ? kOk : kInvalidTemplate;
}

int tplC1ToCompactTpl(common::ByteSpan tpl, common::MutableByteSpan out, int& length,
                      uint8_t& fingerPosition) {
    if (!common::startsWith(tpl, "C")) return kInvalidTemplate;
    FtrSet features;
    if (const int code = tplC1ToFtrSet(tpl, features, fingerPosition); code != kOk) return code;
    const int written = encodeCompactTpl(features, out, ExtractParams{});
    if (written < 0) return written;
    length = written;
    return kOk;
}

}  // namespace primary
