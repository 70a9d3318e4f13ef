/*
 * Packs an orientation map into byte codes and restores it from them. On the way out, encodeRow
 * chooses among literals, runs, paired steps and background skips, and stops after the last
 * foreground cell, so that encodeOrtMap can merge the empty tail with the empty rows below. On the
 * way in, decodeRow fills one row and tells decodeOrtMap how many rows to move down. Both sides
 * start each row with background as the previous cell and track it in the same way, because runs
 * and steps are relative to it.
 */
#include "primary_engine/extraction/formats/ort_map_codec.h"

#include <algorithm>

#include "primary_engine/common/geometry.h"

namespace primary {
namespace {

using common::ByteReader;
using common::ByteSpan;
using common::ByteWriter;

constexpr int kBackgroundLiteral = 126;
constexpr int kRun = 0x80;
constexpr int kSteps = 0xA0;
constexpr int kSkipCells = 0xC0;
constexpr int kSkipRows = 0xE0;
// The lowest code of each skip group serves as a terminator, so the encoder must not use
// kSkipCells or kSkipRows for a count of one.
constexpr int kEndOfRow = kSkipCells;
constexpr int kEndOfMap = kSkipRows;
constexpr int kCountMask = 31;
constexpr size_t kMaxCount = kCountMask + 1;
constexpr int kStepBias = 8;

bool isBackground(uint8_t cell) { return cell == FtrOrtMap::kBackgroundBlock; }
bool isOrientation(int cell) { return cell < kHalfTurn; }

template <typename Predicate>
size_t countLeading(ByteSpan cells, Predicate holds) {
    return std::ranges::find_if_not(cells, holds) - cells.begin();
}

/// Writes `code` for as many of `count` items as one code can stand for, and returns that number.
size_t writeCounted(ByteWriter& out, int code, size_t count) {
    count = std::min(count, kMaxCount);
    out.u8(code | (count - 1));
    return count;
}

/// The biased step between two orientations; it fits a nibble when it is below 16.
int stepNibble(int from, int to) { return (to - from + kStepBias + kHalfTurn) % kHalfTurn; }

// Counts the leading cells that each lie a step of -8 to 7 from the one before, across the half
// turn if need be. With 120 units to the half turn, 118 to 3 is a step of 5 and gives the nibble
// 13.
size_t countSmallSteps(int previous, ByteSpan cells) {
    size_t count = 0;
    while (count < cells.size() && stepNibble(previous, cells[count]) < 16) previous = cells[count++];
    return count;
}

/// Writes one code for the first of `cells`, which are all orientations. Returns how many it covers.
size_t encodeOrientations(int previous, ByteSpan cells, ByteWriter& out) {
    if (isOrientation(previous)) {
        const size_t run = countLeading(cells, [&](int cell) { return cell == previous; });
        if (run >= 2) return writeCounted(out, kRun, run);

        // One step byte with its code would cost as much as two literals, while two step bytes
        // carry four cells in three bytes. An odd cell at the end is left to the next code.
        if (const size_t stepBytes = countSmallSteps(previous, cells) / 2; stepBytes >= 2) {
            const size_t count = 2 * writeCounted(out, kSteps, stepBytes);
            for (size_t i = 0; i < count; i += 2) {
                out.u8(stepNibble(previous, cells[i]) << 4 | stepNibble(cells[i], cells[i + 1]));
                previous = cells[i + 1];
            }
            return count;
        }
    }
    out.u8(cells[0]);
    return 1;
}

// Values above kHalfTurn, other than background, fold into kUndefinedBlock, so the map does not
// come back with their exact values.
int literalOf(uint8_t cell) {
    if (isBackground(cell)) return kBackgroundLiteral;
    return cell <= kHalfTurn ? cell : FtrOrtMap::kUndefinedBlock;
}

/// Codes a row up to its last foreground cell. Returns whether that is the whole row.
bool encodeRow(ByteSpan cells, ByteWriter& out) {
    // Five background cells, then 40, 40, 40 and background to the end give C4 28 81: a skip of
    // five, a literal and two more cells like it. The caller then codes the tail.
    int previous = kBackgroundLiteral;
    while (!cells.empty()) {
        const size_t background = countLeading(cells, isBackground);
        if (background == cells.size()) return false;

        size_t covered = 1;
        // A lone background cell goes out as a literal, since a skip of one would read as
        // kEndOfRow.
        if (background >= 2) {
            covered = writeCounted(out, kSkipCells, background);
        } else if (isOrientation(cells[0])) {
            covered = encodeOrientations(previous, cells.first(countLeading(cells, isOrientation)), out);
        } else {
            out.u8(literalOf(cells[0]));
        }
        previous = literalOf(cells[covered - 1]);
        cells = cells.subspan(covered);
    }
    return true;
}

// A valid advance is at least 1, which leaves these two values free.
constexpr int kDamaged = 0;
constexpr int kNoMoreRows = -1;

/// Decodes one row into `cells`, which start as background. Returns how many rows further down the stream
/// goes on, or kNoMoreRows, or kDamaged.
int decodeRow(ByteReader& in, common::MutableByteSpan cells) {
    size_t column = 0;
    int previous = kBackgroundLiteral;
    const auto put = [&](int literal) {
        // The column advances even past the end of the row, where nothing is stored, so that the
        // final test can tell a code that overshot from one that ended exactly.
        if (column < cells.size() && literal != kBackgroundLiteral)
            cells[column] = static_cast<uint8_t>(literal);
        previous = literal;
        ++column;
    };
    const auto step = [&](int nibble) { put((previous + nibble - kStepBias + kHalfTurn) % kHalfTurn); };

    while (column < cells.size()) {
        const int code = in.u8();
        const int count = (code & kCountMask) + 1;
        // The terminators and row skips are picked out first, because the last branch below would
        // take them for background cells.
        if (code == kEndOfMap) return kNoMoreRows;
        if (code == kEndOfRow || code > kSkipRows) return count;

        if (code < kRun) {
            put(code);
        } else if (code < kSteps) {
            for (int i = 0; i < count; ++i) put(previous);
        } else if (code < kSkipCells) {
            for (const uint8_t steps : in.bytes(count)) {
                step(steps >> 4);
                step(steps & 15);
            }
        } else {
            for (int i = 0; i < count; ++i) put(kBackgroundLiteral);
        }
    }
    return in.ok() && column == cells.size() ? 1 : kDamaged;
}

}  // namespace

void encodeOrtMap(const FtrOrtMap& map, ByteWriter& out) {
    const int columns = std::clamp(map.blkCols, 0, FtrOrtMap::kMaxBlocks);
    const int rows = std::clamp(map.blkRows, 0, FtrOrtMap::kMaxBlocks);
    const auto cellsOf = [&](int row) { return ByteSpan{map.blkOrt[row]}.first(columns); };
    out.u8(columns - 1).u8(rows - 1);

    for (int row = 0; row < rows;) {
        if (encodeRow(cellsOf(row), out)) {
            ++row;
            continue;
        }
        // One code skips at most 32 rows. If rows 4 to 40 are empty below row 3, the first code is
        // FF and the loop resumes at row 35, where encodeRow returns false at once and E5 leads to
        // row 41.
        int next = row + 1;
        while (next < rows && std::ranges::all_of(cellsOf(next), isBackground)) ++next;
        if (next == rows) {
            out.u8(kEndOfMap);
            return;
        }
        row += static_cast<int>(writeCounted(out, next == row + 1 ? kEndOfRow : kSkipRows, next - row));
    }
}

bool decodeOrtMap(ByteReader& in, FtrOrtMap& map) {
    const int columns = in.u8() + 1;
    const int rows = in.u8() + 1;
    if (columns > FtrOrtMap::kMaxBlocks || rows > FtrOrtMap::kMaxBlocks) return false;
    map.blkCols = columns;
    map.blkRows = rows;
    // The map must be background before any row is read, because decodeRow passes over background
    // cells without storing them. If a later row is damaged, the new size and the cells decoded so
    // far remain.
    map.clearBlocks();

    int row = 0;
    while (row < rows) {
        const int advance = decodeRow(in, std::span{map.blkOrt[row]}.first(columns));
        if (advance == kNoMoreRows) return true;
        if (advance == kDamaged) return false;
        row += advance;
    }
    // A row skip can run past the last row, which makes the block invalid.
    return row == rows;
}

}  // namespace primary
