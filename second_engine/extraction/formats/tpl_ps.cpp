#include "second_engine/extraction/formats/tpl_ps.h"

#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

using common::ByteReader;
using common::Bytes;
using common::ByteSpan;
using common::ByteWriter;
using common::MutableByteSpan;

constexpr uint8_t kVersion = 3;
constexpr size_t kLengthOffset = 4;
constexpr size_t kChecksumOffset = 31;
constexpr int kMaxImageSide = 2048;
constexpr int kMaxWindowSide = 1024;
constexpr size_t kStoredNeighbours = 16;

/// Says what a template holds, in the terms of the record that it came from or is to become.
struct Header {
    FtrHeader content;
    uint32_t length = kTplPSHeaderSize;
};

void writeHeader(const Header& header, ByteWriter& out) {
    const FtrHeader& content = header.content;
    out.u8('P').u8('S').u8(kVersion).u8(content.level).u32le(header.length);
    out.u16le(content.width).u16le(content.height).u16le(content.cropX).u16le(content.cropY);
    out.u16le(content.xRes).u16le(content.yRes);
    out.u8(content.dataType).u8(content.impressionType).u8(content.fingerPosition).u8(content.quality);
    out.u8(classCodePS(content.classCode1)).u8(classCodePS(content.classCode2));
    out.u8(content.coreCount).u8(content.deltaCount).u8(content.minuCount);
    out.u8(content.gridCols).u8(content.gridRows);
    out.u8(0);  // the checksum
}

Header readHeader(ByteSpan bytes) {
    ByteReader in{bytes};
    requireWellFormed(in.has(kTplPSHeaderSize) && in.u8() == 'P' && in.u8() == 'S');
    const uint8_t version = in.u8();
    Header header;
    FtrHeader& content = header.content;
    content.level = in.u8();
    requireWellFormed(version <= kVersion && content.level <= kLevelNeighbours);
    if (version < kVersion) imgStd::throwEngineError(imgStd::kVersionTooOld);

    header.length = in.u32le();
    content.width = in.u16le();
    content.height = in.u16le();
    content.cropX = in.u16le();
    content.cropY = in.u16le();
    content.xRes = in.u16le();
    content.yRes = in.u16le();
    content.dataType = in.u8();
    content.impressionType = in.u8();
    content.fingerPosition = in.u8();
    content.quality = in.u8();
    content.classCode1 = classCodePS(in.u8());
    content.classCode2 = classCodePS(in.u8());
    content.coreCount = in.u8();
    content.deltaCount = in.u8();
    content.minuCount = in.u8();
    content.gridCols = in.u8();
    content.gridRows = in.u8();
    return header;
}

/// What a header says about the image, with none of its features.
FtrHeader withoutFeatures(FtrHeader header) {
    header.level = kLevelEmpty;
    header.coreCount = header.deltaCount = header.minuCount = header.gridCols = header.gridRows = 0;
    return header;
}

bool isPossibleLength(uint32_t length) { return length >= kTplPSHeaderSize && length <= kMaxTplPSSize; }

Tiling tilingOf(const FtrHeader& header) {
    const auto tilesAlong = [](int side) {
        return (std::min(side, kMaxWindowSide) + TileSlot::kTileSide - 1) / TileSlot::kTileSide;
    };
    return {tilesAlong(header.width), tilesAlong(header.height)};
}

void encodeSingularPoints(const FtrRecord& record, ByteWriter& out) {
    for (const FtrCore& core : record.usedCores()) {
        out.u16le(core.x).u16le(core.y).u8(core.direction).u8(core.quality);
        out.u8(coreKindCode(core.kind)).u8(coreKindCode(core.secondKind));
    }
    for (const FtrDelta& delta : record.usedDeltas()) {
        out.u16le(delta.x).u16le(delta.y).bytes(delta.directions).u8(delta.quality);
        out.u8(deltaKindCode(delta.kind)).u8(deltaKindCode(delta.secondKind));
    }
}

void decodeSingularPoints(FtrRecord& record, const FtrHeader& content, ByteReader& in) {
    requireWellFormed(content.coreCount <= FtrRecord::kMaxCores &&
                      content.deltaCount <= FtrRecord::kMaxDeltas);
    const auto coordinate = [&] { return static_cast<int16_t>(in.u16le()); };
    // A braced list is evaluated from left to right.
    for (FtrCore& core : std::span{record.cores}.first(content.coreCount)) {
        core = {coordinate(), coordinate(), in.u8(), in.u8(), coreKindCode(in.u8()), coreKindCode(in.u8())};
    }
    for (FtrDelta& delta : std::span{record.deltas}.first(content.deltaCount)) {
        delta = {coordinate(), coordinate(),           {in.u8(), in.u8(), in.u8()},
                 in.u8(),      deltaKindCode(in.u8()), deltaKindCode(in.u8())};
    }
    record.header.coreCount = content.coreCount;
    record.header.deltaCount = content.deltaCount;
}

void encodeGrid(const FtrRecord& record, const FtrHeader& content, ByteWriter& out) {
    for (const auto& row : std::span{record.cells}.first(content.gridRows)) {
        for (const FtrCell& cell : std::span{row}.first(content.gridCols)) writeSlot(out, CellSlot::of(cell));
    }
}

void decodeGrid(FtrRecord& record, const FtrHeader& content, ByteReader& in) {
    requireWellFormed(content.gridRows <= FtrRecord::kGridSide && content.gridCols <= FtrRecord::kGridSide);
    for (auto& row : std::span{record.cells}.first(content.gridRows)) {
        for (FtrCell& cell : std::span{row}.first(content.gridCols)) cell = readSlot<CellSlot>(in).cell();
    }
    record.header.gridCols = content.gridCols;
    record.header.gridRows = content.gridRows;
}

/// Writes everything behind the header, and counts it in `content`.
void encodeBody(const FtrRecord& record, FtrHeader& content, ByteWriter& out) {
    if (content.level < kLevelSingularPoints) return;
    content.coreCount = static_cast<uint8_t>(record.usedCores().size());
    content.deltaCount = static_cast<uint8_t>(record.usedDeltas().size());
    encodeSingularPoints(record, out);

    if (content.level < kLevelMinutiae) return;
    const Bytes order = encodeMinutiaePS(record, out);
    content.minuCount = static_cast<uint8_t>(order.size());

    if (content.level < kLevelCells) return;
    content.gridCols = std::min<uint8_t>(record.header.gridCols, FtrRecord::kGridSide);
    content.gridRows = std::min<uint8_t>(record.header.gridRows, FtrRecord::kGridSide);
    encodeGrid(record, content, out);

    if (content.level < kLevelNeighbours) return;
    encodeNbrsPS(record, out, order);
}

void decodeBody(FtrRecord& record, const FtrHeader& content, ByteReader& in) {
    requireWellFormed(content.width <= kMaxImageSide && content.height <= kMaxImageSide);
    record.header.gridCols = gridSideFor(content.width);
    record.header.gridRows = gridSideFor(content.height);

    decodeSingularPoints(record, content, in);
    if (content.level >= kLevelMinutiae) decodeMinutiaePS(record, content.minuCount, in);
    if (content.level >= kLevelCells) decodeGrid(record, content, in);
    if (content.level >= kLevelNeighbours) decodeNbrsPS(record, in);
    requireWellFormed(in.ok());
}

}  // namespace

uint32_t packTplPS(uint32_t sizeCode, const FtrRecord& record, MutableByteSpan out) {
    Header header{withoutFeatures(record.header)};
    const auto wanted = static_cast<int32_t>(std::min<uint32_t>(sizeCode, kLevelNeighbours));
    header.content.level = std::clamp<int32_t>(record.header.level, kLevelEmpty, wanted);

    ByteWriter writer{out};
    encodeBody(record, header.content, writer.skip(kTplPSHeaderSize));
    header.length = static_cast<uint32_t>(writer.position());
    writeHeader(header, writer.seek(0));
    requireRoom(writer);
    out[kChecksumOffset] = tplPSChecksum(out.first(header.length));
    return header.length;
}

void unpackTplPS(ByteSpan bytes, FtrRecord& record) {
    const Header header = readHeader(bytes);
    const FtrHeader& content = header.content;
    record.header = withoutFeatures(content);
    record.header.quality = 0;
    if (content.level == kLevelEmpty || content.minuCount == 0) return;

    requireWellFormed(isPossibleLength(header.length) && header.length <= bytes.size());
    const ByteSpan tpl = bytes.first(header.length);
    checkChecksumPS(tpl);
    ByteReader in{tpl.subspan(kTplPSHeaderSize)};
    decodeBody(record, content, in);
    record.header.quality = content.quality;
    record.header.qualityExtra.fill(content.quality);
    record.header.level = content.level;
}

ByteSpan tplPSAt(const uint8_t* start) {
    const uint32_t length = ByteReader{{start, kTplPSHeaderSize}}.seek(kLengthOffset).u32le();
    return {start, isPossibleLength(length) ? length : kTplPSHeaderSize};
}

uint32_t tplPSMaxSize(uint32_t sizeCode) {
    constexpr std::array<uint32_t, 5> kSizes = {kTplPSHeaderSize, 86, 902, 2950, kMaxTplPSSize};
    if (sizeCode >= kSizes.size()) imgStd::throwEngineError(imgStd::kInvalidParameter);
    return kSizes[sizeCode];
}

void initTplPSHeader(MutableByteSpan out) {
    ByteWriter writer{out};
    writeHeader({}, writer);
    requireRoom(writer);
}

int32_t readHeaderPS(ByteSpan bytes) {
    readHeader(bytes);
    return imgStd::kHeaderAccepted;
}

uint8_t tplPSChecksum(ByteSpan bytes) { return static_cast<uint8_t>(0 - totalOf(bytes)); }

int32_t checkChecksumPS(ByteSpan bytes) {
    requireIntact(tplPSChecksum(bytes) == 0);
    return imgStd::kOk;
}

Bytes encodeMinutiaePS(const FtrRecord& record, ByteWriter& out) {
    TiledMinutiae tiled = encodeTiles(record, tilingOf(record.header), FtrRecord::kMaxMinutiae);
    out.bytes(tiled.counts);
    for (const TileSlot& slot : tiled.slots) writeSlot(out, slot);
    return std::move(tiled.recordIndices);
}

void decodeMinutiaePS(FtrRecord& record, size_t count, ByteReader& in) {
    const Tiling tiling = tilingOf(record.header);
    const ByteSpan counts = in.bytes(tiling.tiles());
    requireWellFormed(in.ok() && count <= FtrRecord::kMaxMinutiae);
    requireIntact(totalOf(counts) == count);
    std::vector<TileSlot> slots(count);
    for (TileSlot& slot : slots) slot = readSlot<TileSlot>(in);
    decodeTiles(counts, tiling, slots, record);
}

void encodeNbrsPS(const FtrRecord& record, ByteWriter& out, ByteSpan order) {
    Bytes positions;
    Bytes ridgeCounts;
    for (const uint8_t index : order) {
        const FtrNbrs& list = record.neighbours[index];
        const size_t before = positions.size();
        for (size_t slot = 0; slot < kStoredNeighbours; ++slot) {
            if (list.ridgeCounts[slot] >= FtrNbrs::kNoRidgeCount) continue;
            const auto stored = std::ranges::find(order, list.indices[slot]);
            if (stored == order.end()) continue;
            positions.push_back(static_cast<uint8_t>(stored - order.begin()));
            ridgeCounts.push_back(list.ridgeCounts[slot]);
        }
        out.u8(positions.size() - before);
    }
    out.bytes(positions);
    if (ridgeCounts.size() % 2 != 0) ridgeCounts.push_back(0);
    for (size_t i = 0; i < ridgeCounts.size(); i += 2) out.u8(ridgeCounts[i + 1] << 4 | ridgeCounts[i]);
}

void decodeNbrsPS(FtrRecord& record, ByteReader& in) {
    const ByteSpan counts = in.bytes(record.usedMinutiae().size());
    const ByteSpan positions = in.bytes(totalOf(counts));
    const ByteSpan nibbles = in.bytes((positions.size() + 1) / 2);
    requireWellFormed(in.ok());

    size_t next = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        requireWellFormed(counts[i] <= kStoredNeighbours);
        FtrNbrs& list = record.neighbours[i];
        list.Reset();
        for (size_t slot = 0; slot < counts[i]; ++slot, ++next) {
            if (positions[next] >= counts.size()) throw std::range_error{" "};
            list.indices[slot] = positions[next];
            list.ridgeCounts[slot] = lowByte(nibbles[next / 2] >> (next % 2 * 4) & 15);
        }
    }
}

}  // namespace tevKNL
