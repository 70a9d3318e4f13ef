#include "second_engine/extraction/formats/tpl_c.h"

#include "common/crc8.h"
#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

constexpr size_t kCrcOffset = kTplCSize - 1;

}  // namespace

void TplCHeader::describe(const FtrHeader& header) {
    dataType = header.dataType;
    fingerPosition = header.fingerPosition;
    quality = header.quality;
}

FtrHeader TplCHeader::recordHeader() const {
    return {.width = kTplCImageWidth,
            .height = kTplCImageHeight,
            .xRes = 500,
            .yRes = 500,
            .dataType = dataType,
            .fingerPosition = fingerPosition,
            .quality = quality};
}

uint8_t tplCrc8(common::ByteSpan bytes) { return common::crc8(bytes); }

uint8_t tplCrc8Update(uint8_t& crc, uint8_t byte) {
    crc = common::Crc8{crc}.update(byte);
    return crc;
}

int32_t checkTplCrc(common::ByteSpan tpl, uint8_t expected) {
    requireWellFormed(tpl.size() >= kTplCSize);
    requireIntact(tplCrc8(tpl.first(kCrcOffset)) == expected);
    return imgStd::kOk;
}

TplCHeader readHeaderC(TplHeaderInfo& info, common::ByteSpan tpl, int newestVersion) {
    common::ByteReader in{tpl};
    const auto header = readSlot<TplCHeader>(in);
    requireWellFormed(in.ok() && header.magic == TplCHeader::kMagic && header.version <= newestVersion);
    info = {header.version, header.marker};
    return header;
}

void sealAndWrite(common::MutableByteSpan tpl, common::MutableByteSpan out) {
    tpl[kCrcOffset] = tplCrc8(tpl.first(kCrcOffset));
    requireRoom(common::ByteWriter{out}.bytes(tpl));
}

int peekMinutiaCount(common::ByteSpan tpl, size_t offset) {
    requireWellFormed(offset < tpl.size());
    return tpl[offset];
}

void finishRecordC(FtrRecord& record, FtrLevel level) {
    record.header.level = level;
    record.header.gridCols = gridSideFor(record.header.width);
    record.header.gridRows = gridSideFor(record.header.height);
}

void encodeGridC(const FtrRecord& record, CellGridC& grid) {
    const size_t rows = std::min<size_t>(record.header.gridRows, grid.size());
    const size_t columns = std::min<size_t>(record.header.gridCols, grid[0].size());
    for (size_t row = 0; row < rows; ++row) {
        for (size_t column = 0; column < columns; ++column) {
            grid[row][column] = CellSlot::of(record.cells[row][column]);
        }
    }
}

void decodeGridC(const CellGridC& grid, FtrRecord& record) {
    for (size_t row = 0; row < grid.size(); ++row) {
        std::ranges::transform(grid[row], record.cells[row].begin(), &CellSlot::cell);
    }
}

}  // namespace tevKNL
