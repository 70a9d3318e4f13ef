#pragma once

#include <array>
#include <span>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"

/// The packed block template: magic, header length, half width, half height, and then blocks made of a tag,
/// a length byte and a payload.
///
///   'A'  pattern class, coverage, ridge density
///   'B'  the four reference x and the four reference y, 9 bits each, most significant bit first
///   'C'  grid rows, grid columns, then two cells a byte, each an eighth of its orientation or 15 for none
///   'D'  a count, then per singular point: x (9 bits), 6 zero bits, y (9), direction (8)
///   'E'  a count, then per minutia: x (9 bits), y (9), quality (6), direction (8), deviation (7), type (1)
///
/// The length byte of 'C' holds only the low 8 bits, and that of 'E' is one more than its payload.
namespace primary {

constexpr size_t kTaggedTplSize = 750;
using TaggedTpl = std::array<uint8_t, kTaggedTplSize>;

/// Returns 100 times the length of the template plus the number of its minutiae. Bytes of `out` beyond that
/// length keep their values. The last cell of a grid with an odd number of cells is not stored.
int encodeTaggedTpl(const TaggedFtrSet& set, std::span<uint8_t, kTaggedTplSize> out);

/// Reads any bytes safely, at most kTaggedTplSize of them; checkTaggedFtrSet tells whether the result is of
/// use. A grid or a minutia list too large for the record decodes as empty. A template that is cut short
/// gives the minutiae before the cut.
TaggedFtrSet decodeTaggedTpl(common::ByteSpan tpl);

/// The payload of block 'B'.
void encodeRefBlock(const TaggedFtrSet& set, common::ByteWriter& out);
void decodeRefBlock(common::ByteReader& in, TaggedFtrSet& set);

/// The cells of block 'C', for a grid whose size is set. Of an odd number of cells the last one is written,
/// but not read.
void encodeGridBlock(const TaggedGrid& grid, common::ByteWriter& out);
void decodeGridBlock(common::ByteReader& in, TaggedGrid& grid);

/// The records of block 'D', for a list whose count is set.
void encodeSgBlock(const TaggedSgList& points, common::ByteWriter& out);
void decodeSgBlock(common::ByteReader& in, TaggedSgList& points);

}  // namespace primary
