#include "second_engine/extraction/formats/slot_codec.h"

#include <numeric>

#include "image_library/tables.h"
#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

constexpr std::array<uint8_t, 4> kCellKinds = {0, 128, 2, 3};
constexpr int kWeightBits = 63;
constexpr int kTileSide = TileSlot::kTileSide;

TileSlot slotOf(const FtrMinu& minutia) {
    const int flags =
        (minutia.type & FtrMinu::kFlagBits) | typeToBit(minutia.type) << 4 | qualityToNibble(minutia.quality);
    return {lowByte(minutia.x), lowByte(minutia.y), minutia.direction, lowByte(flags)};
}

FtrMinu minutiaOf(const TileSlot& slot, int tileColumn, int tileRow) {
    return {.x = static_cast<int16_t>(tileColumn * kTileSide + slot.x),
            .y = static_cast<int16_t>(tileRow * kTileSide + slot.y),
            .direction = slot.direction,
            .quality = qualityFromNibble(slot.flags),
            .type = lowByte((slot.flags & FtrMinu::kFlagBits) | typeFromBit(slot.flags >> 4))};
}

bool canBeTiled(const FtrMinu& minutia, Tiling tiling) {
    return minutia.x >= 0 && minutia.x < tiling.across * kTileSide &&  //
           minutia.y >= 0 && minutia.y < tiling.down * kTileSide && minutia.direction < kFullTurn;
}

}  // namespace

uint8_t cellKindToCode(uint8_t kind) {
    const auto* found = std::ranges::find(kCellKinds, kind);
    return found == kCellKinds.end() ? 0 : static_cast<uint8_t>(found - kCellKinds.begin());
}

uint8_t cellKindFromCode(uint8_t code) { return code < kCellKinds.size() ? kCellKinds[code] : 0; }

FtrCore storedCore(int x, int y, uint8_t direction, uint8_t quality, uint8_t kind) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), direction, quality,
            coreKindCode(kind),      coreKindCode(kind)};
}

FtrDelta storedDelta(int x, int y, uint8_t direction, uint8_t quality, uint8_t kind) {
    // The three arms of a delta are taken to be evenly spread.
    const uint8_t second = imgStd::mod240Table[direction + kFullTurn / 3];
    const uint8_t third = imgStd::mod240Table[second + kFullTurn / 3];
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), {direction, second, third}, quality,
            deltaKindCode(kind),     deltaKindCode(kind)};
}

PointSlot PointSlot::of(int x, int y, uint8_t direction) {
    return {lowByte(x), lowByte(y), lowByte((direction & 0xFE) | (y >> 8 & 1))};
}

TiledMinutiae encodeTiles(const FtrRecord& record, Tiling tiling, size_t capacity) {
    const std::span<const FtrMinu> minutiae = record.usedMinutiae();
    common::Bytes taken;
    for (size_t i = 0; i < minutiae.size() && taken.size() < capacity; ++i) {
        if (canBeTiled(minutiae[i], tiling)) taken.push_back(static_cast<uint8_t>(i));
    }

    TiledMinutiae tiled;
    tiled.counts.resize(tiling.tiles());
    for (int tile = 0; tile < tiling.tiles(); ++tile) {
        for (const uint8_t index : taken) {
            const FtrMinu& minutia = minutiae[index];
            if (minutia.y / kTileSide * tiling.across + minutia.x / kTileSide != tile) continue;
            ++tiled.counts[tile];
            tiled.slots.push_back(slotOf(minutia));
            tiled.recordIndices.push_back(index);
        }
    }
    return tiled;
}

void decodeTiles(common::ByteSpan counts, Tiling tiling, std::span<const TileSlot> slots, FtrRecord& record) {
    requireWellFormed(slots.size() <= record.minutiae.size());
    size_t next = 0;
    for (int tile = 0; tile < tiling.tiles(); ++tile) {
        for (const TileSlot& slot : slots.subspan(next, counts[tile])) {
            requireWellFormed(slot.direction < kFullTurn);
            record.minutiae[next++] = minutiaOf(slot, tile % tiling.across, tile / tiling.across);
        }
    }
    record.header.minuCount = static_cast<uint8_t>(next);
}

size_t totalOf(common::ByteSpan counts) { return std::accumulate(counts.begin(), counts.end(), size_t{0}); }

CellSlot CellSlot::of(const FtrCell& cell) {
    return {cell.orientation, lowByte(cellKindToCode(cell.kind) << 6 | (cell.weight & kWeightBits))};
}

FtrCell CellSlot::cell() const {
    const uint8_t weight = kindAndWeight & kWeightBits;
    return {.kind = cellKindFromCode(kindAndWeight >> 6),
            .orientation = orientation,
            .third = 8,
            .weightCopy = weight,
            .weight = weight,
            .weightCopies = {weight, weight, weight, weight}};
}

}  // namespace tevKNL
