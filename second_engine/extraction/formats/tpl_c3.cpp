#include "second_engine/extraction/formats/tpl_c3.h"

#include <cstring>

#include "second_engine/extraction/formats/angles.h"
#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

constexpr size_t kTailSize = sizeof(TplC3::Tail);

// The spare bits of a minutia slot: the quality, then the type bit, then one bit for all the type's flags.
constexpr int kTypeShift = 4;
constexpr int kFlagged = 32;

TplCHeader readCheckedHeader(TplHeaderInfo& info, common::ByteSpan bytes) {
    const TplCHeader header = readHeaderC(info, bytes, 3);
    requireWellFormed(header.marker == TplCHeader::kMarker);
    return header;
}

size_t countOfMinutiae(const TplC3& tpl) {
    requireWellFormed(tpl.minuCount <= tpl.minutiae.size());
    return tpl.minuCount;
}

/// The unused minutia slots together with the tail, which stands at one end of them or the other.
common::MutableByteSpan roomForTail(TplC3& tpl) {
    const size_t start = offsetof(TplC3, minutiae) + countOfMinutiae(tpl) * sizeof(TplC3MinuSlot);
    return bytesOf(tpl).first(offsetof(TplC3, crc)).subspan(start);
}

}  // namespace

uint32_t packTplC3(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out) {
    TplC3 tpl;
    tpl.header.describe(record.header);
    tpl.header.status = TplStatus::kFeatures;  // in this version also when it has none
    const bool withContent = hasContent(sizeCode, record);
    if (withContent) {
        encodeSingularC3(record, tpl);
        encodeMinutiaeC3(record, tpl);
        encodeGridC3(record, tpl.tail.grid);
        tpl.bodyLength = BigEndian16::of(moveTailForward(tpl));
    }
    sealAndWrite(bytesOf(tpl), out);
    return reportedLength(withContent);
}

void unpackTplC3(TplHeaderInfo& info, common::ByteSpan bytes, FtrRecord& record) {
    record.header = readCheckedHeader(info, bytes).recordHeader();
    if (peekMinutiaCount(bytes, offsetof(TplC3, minuCount)) == 0) return;

    auto tpl = readSealed<TplC3>(bytes);
    moveTailBack(tpl);
    decodeSingularC3(tpl, record);
    decodeMinutiaeC3(tpl, record);
    decodeGridC3(tpl.tail.grid, record);
    finishRecordC(record, kLevelCells);
}

void initTplC3(TplC3& tpl) { tpl = {}; }

int32_t readHeaderC3(TplHeaderInfo& info, common::ByteSpan bytes) {
    readCheckedHeader(info, bytes);
    return imgStd::kHeaderAccepted;
}

size_t moveTailForward(TplC3& tpl) {
    const common::MutableByteSpan room = roomForTail(tpl);
    const size_t freed = room.size() - kTailSize;
    std::memmove(room.data(), room.last(kTailSize).data(), kTailSize);
    std::ranges::fill(room.last(freed), 0);
    return offsetof(TplC3, crc) - offsetof(TplC3, cores) - freed;
}

void moveTailBack(TplC3& tpl) {
    const common::MutableByteSpan room = roomForTail(tpl);
    std::memmove(room.last(kTailSize).data(), room.data(), kTailSize);
    std::ranges::fill(room.first(room.size() - kTailSize), 0);
}

void encodeSingularC3(const FtrRecord& record, TplC3& tpl) {
    const std::vector<FtrCore> cores = pointsThatFit(record.usedCores(), tpl.cores.size());
    for (size_t i = 0; i < cores.size(); ++i) {
        const FtrCore& core = cores[i];
        tpl.cores[i] = PointSlot::of(core.x, core.y, core.direction);
        tpl.coreQualities[i] = TplC3CoreQualityByte::of(coreKindCode(core.kind), core.quality);
    }
    const std::vector<FtrDelta> deltas = pointsThatFit(record.usedDeltas(), tpl.tail.deltas.size());
    for (size_t i = 0; i < deltas.size(); ++i) {
        const FtrDelta& delta = deltas[i];
        tpl.tail.deltas[i] = PointSlot::of(delta.x, delta.y, delta.directions[0]);
        tpl.tail.deltaQualities[i] = TplC3DeltaQualityByte::of(deltaKindCode(delta.kind), delta.quality);
    }
}

void decodeSingularC3(const TplC3& tpl, FtrRecord& record) {
    uint8_t cores = 0;
    for (const TplC3CoreQualityByte& rating : tpl.coreQualities) {
        if (rating.isEmpty()) break;
        const PointSlot& slot = tpl.cores[cores];
        record.cores[cores++] =
            storedCore(slot.x, slot.y(), slot.direction(), rating.quality(), rating.kind());
    }
    uint8_t deltas = 0;
    for (const TplC3DeltaQualityByte& rating : tpl.tail.deltaQualities) {
        if (rating.isEmpty()) break;
        const PointSlot& slot = tpl.tail.deltas[deltas];
        record.deltas[deltas++] =
            storedDelta(slot.x, slot.y(), slot.direction(), rating.quality(), rating.kind());
    }
    record.header.coreCount = cores;
    record.header.deltaCount = deltas;
}

void encodeMinutiaeC3(const FtrRecord& record, TplC3& tpl) {
    uint8_t count = 0;
    for (const FtrMinu& minutia : pointsThatFit(record.usedMinutiae(), tpl.minutiae.size())) {
        const int flagged = (minutia.type & FtrMinu::kFlagBits) != 0 ? kFlagged : 0;
        const int spareBits =
            flagged | typeToBit(minutia.type) << kTypeShift | qualityToNibble(minutia.quality);
        tpl.minutiae[count++] = TplC3MinuSlot::of(minutia, codeToDegreesC3(minutia.direction), spareBits);
    }
    tpl.minuCount = count;
}

void decodeMinutiaeC3(const TplC3& tpl, FtrRecord& record) {
    const size_t count = countOfMinutiae(tpl);
    for (size_t i = 0; i < count; ++i) {
        const TplC3MinuSlot& slot = tpl.minutiae[i];
        const int spareBits = slot.spareBits();
        record.minutiae[i] = {slot.x, slot.y(), degreesToCodeC3(slot.degrees()), qualityFromNibble(spareBits),
                              lowByte((spareBits & kFlagged) | typeFromBit(spareBits >> kTypeShift))};
    }
    record.header.minuCount = tpl.minuCount;
}

int codeToDegreesC3(uint8_t direction) { return stepsFromRight(direction) * 3 / 2; }

uint8_t degreesToCodeC3(int degrees) { return directionOfSteps(degrees * 2 / 3); }

}  // namespace tevKNL
