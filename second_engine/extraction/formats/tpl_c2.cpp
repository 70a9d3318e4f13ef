#include "second_engine/extraction/formats/tpl_c2.h"

#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

constexpr int kVersion = 2;

// The two groups of minutiae are two tiles, one above the other.
constexpr Tiling kGroups = {.across = 1, .down = 2};

}  // namespace

uint32_t packTplC2(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out) {
    TplC2 tpl;
    tpl.header.describe(record.header);
    const bool withContent = hasContent(sizeCode, record);
    tpl.header.status = withContent ? TplStatus::kFeatures : TplStatus::kEmpty;
    if (withContent) {
        encodeSingularC2(record, tpl);
        encodeMinutiaeC2(record, tpl);
        encodeGridC2(record, tpl.grid);
    }
    sealAndWrite(bytesOf(tpl), out);
    return reportedLength(withContent);
}

void unpackTplC2(TplHeaderInfo& info, common::ByteSpan bytes, FtrRecord& record) {
    record.header = readHeaderC(info, bytes, kVersion).recordHeader();
    if (peekMinutiaCount(bytes, offsetof(TplC2, minuCount)) == 0) return;

    const auto tpl = readSealed<TplC2>(bytes);
    decodeSingularC2(tpl, record);
    decodeMinutiaeC2(tpl, record);
    decodeGridC2(tpl.grid, record);
    finishRecordC(record, kLevelCells);
}

void initTplC2(TplC2& tpl) { tpl = {}; }

int32_t readHeaderC2(TplHeaderInfo& info, common::ByteSpan bytes) {
    readHeaderC(info, bytes, kVersion);
    return imgStd::kHeaderAccepted;
}

void encodeSingularC2(const FtrRecord& record, TplC2& tpl) {
    auto* coreSlot = tpl.cores.data();
    for (const FtrCore& core : pointsThatFit(record.usedCores(), tpl.cores.size())) {
        *coreSlot++ = {lowByte(core.x), lowByte(core.y), lowByte(core.y >> 8),
                       core.direction,  core.quality,    coreKindCode(core.kind)};
    }
    auto* deltaSlot = tpl.deltas.data();
    for (const FtrDelta& delta : pointsThatFit(record.usedDeltas(), tpl.deltas.size())) {
        *deltaSlot++ = {lowByte(delta.x),    lowByte(delta.y), lowByte(delta.y >> 8),
                        delta.directions[0], delta.quality,    deltaKindCode(delta.kind)};
    }
}

void decodeSingularC2(const TplC2& tpl, FtrRecord& record) {
    uint8_t cores = 0;
    for (const TplC2CoreSlot& slot : tpl.cores) {
        if (slot.isEmpty()) break;
        record.cores[cores++] = storedCore(slot.x, slot.y(), slot.direction, slot.quality, slot.kind);
    }
    uint8_t deltas = 0;
    for (const TplC2DeltaSlot& slot : tpl.deltas) {
        if (slot.isEmpty()) break;
        record.deltas[deltas++] = storedDelta(slot.x, slot.y(), slot.direction, slot.quality, slot.kind);
    }
    record.header.coreCount = cores;
    record.header.deltaCount = deltas;
}

void encodeMinutiaeC2(const FtrRecord& record, TplC2& tpl) {
    const TiledMinutiae tiled = encodeTiles(record, kGroups, tpl.minutiae.size());
    tpl.groupSizes = {tiled.counts[0], tiled.counts[1]};
    std::ranges::copy(tiled.slots, tpl.minutiae.begin());
    tpl.minuCount = static_cast<uint8_t>(tiled.slots.size());
}

void decodeMinutiaeC2(const TplC2& tpl, FtrRecord& record) {
    requireWellFormed(tpl.minuCount <= tpl.minutiae.size() && totalOf(tpl.groupSizes) == tpl.minuCount);
    decodeTiles(tpl.groupSizes, kGroups, std::span{tpl.minutiae}.first(tpl.minuCount), record);
}

}  // namespace tevKNL
