#pragma once

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "primary_engine/extraction/ftr_set.h"

/// The orientation-map block of a CompactTpl: columns - 1, rows - 1, then codes that fill the map row by row.
///
///     00..7F  one cell; 126 stands for background
///     80..9F  n cells like the previous one            (n = the low five bits + 1)
///     A0..BF  n bytes of two cells each: a nibble is 8 + the step from the previous cell
///     C0      the rest of the row is background
///     C1..DF  n background cells
///     E0      the rest of the map is background
///     E1..FF  the rest of the row and n - 1 more rows are background
namespace primary {

/// No valid stream takes more than a byte a cell.
constexpr size_t kMaxOrtMapBlockSize = 2 + FtrOrtMap::kMaxBlocks * FtrOrtMap::kMaxBlocks;

/// Appends the block of a map that has at least one cell.
void encodeOrtMap(const FtrOrtMap& map, common::ByteWriter& out);

/// Consumes one block. Returns false when a code leaves its row, the map or the bytes.
[[nodiscard]] bool decodeOrtMap(common::ByteReader& in, FtrOrtMap& map);

}  // namespace primary
