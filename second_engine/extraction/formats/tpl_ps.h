#pragma once

#include "second_engine/extraction/formats/slot_codec.h"

/// Template 'PS': a header of 32 bytes, then as many of a record's content levels as the size code asks for.
/// All its bytes add up to 0 modulo 256, and its fields are little-endian.
///
///     level 1   the cores (8 bytes each) and the deltas (10 bytes each)
///     level 2   the number of minutiae on each tile of the work window, then a TileSlot for each minutia
///     level 3   a CellSlot for each cell, row by row
///     level 4   the number of neighbours of each minutia, their positions, their ridge counts in nibbles
namespace tevKNL {

constexpr uint32_t kTplPSHeaderSize = 32;
constexpr uint32_t kMaxTplPSSize = 7950;

/// Writes the levels that the record has, up to `sizeCode`, and returns the length. `out` holds tplPSMaxSize
/// bytes. Minutiae outside the tiles are left out, also from the lists of their neighbours.
uint32_t packTplPS(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out);

/// Reads into an empty record. A template without minutiae leaves it at level 0 and is not checked against
/// its sum.
///
/// Throws imgStd::CLogicError 14 for an older version; 15 for a foreign header and for a length, count, grid
/// or image side beyond the bytes, the format or the record; 21 when the bytes or the tiles do not add up.
/// Throws std::range_error for a neighbour that is none of the minutiae.
void unpackTplPS(common::ByteSpan bytes, FtrRecord& record);

/// The bytes that begin at `start`, as far as their header says they go; only the header when no template
/// can have that length.
common::ByteSpan tplPSAt(const uint8_t* start);

/// The most that a size code of 0..4 can give. Throws imgStd::CLogicError 20 for any other.
uint32_t tplPSMaxSize(uint32_t sizeCode);

/// Writes the header of a template of level 0, without its checksum.
void initTplPSHeader(common::MutableByteSpan out);

/// Returns 13 for a header that unpackTplPS accepts.
int32_t readHeaderPS(common::ByteSpan bytes);

/// The byte that brings the sum of `bytes` to 0.
uint8_t tplPSChecksum(common::ByteSpan bytes);

/// Returns 0 when the sum of `bytes` is 0; throws imgStd::CLogicError 21 otherwise.
int32_t checkChecksumPS(common::ByteSpan bytes);

constexpr uint8_t classCodePS(uint8_t code) { return std::min(code, FtrHeader::kNotClassified); }

/// Returns the order of the stored minutiae: for each its index in the record.
common::Bytes encodeMinutiaePS(const FtrRecord& record, common::ByteWriter& out);
void decodeMinutiaePS(FtrRecord& record, size_t count, common::ByteReader& in);

/// The first 16 neighbours of the minutiae in `order`, each named by its position there.
void encodeNbrsPS(const FtrRecord& record, common::ByteWriter& out, common::ByteSpan order);
void decodeNbrsPS(FtrRecord& record, common::ByteReader& in);

}  // namespace tevKNL
