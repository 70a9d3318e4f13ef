/*
 * Packs a TaggedFtrSet into a template of bounded size and unpacks it again. After a short header
 * come blocks of a tag, a length byte and a payload, with the minutiae last. The decoder hands
 * each block to decodeBlock and then skips by the block's length, so unknown tags are passed over.
 * It reports no errors itself: whatever could not be read stays at its default, and
 * checkTaggedFtrSet judges the result.
 */
#include "primary_engine/extraction/formats/tagged_tpl.h"

#include <algorithm>

namespace primary {
namespace {

using common::ByteReader;
using common::ByteSpan;
using common::ByteWriter;

enum Tag : uint8_t { kClassTag = 'A', kRefTag, kGridTag, kSingularTag, kMinutiaTag };

constexpr int kSgRecordSize = 4;
constexpr int kMinutiaRecordSize = 5;
constexpr int kNoneCode = 15;

// Counts the two size bytes and the whole pairs of cells, so an odd last cell is left out: 15
// cells give 9.
int gridBlockLength(int cells) { return 2 + cells / 2; }

int codeOfCell(int orientation) { return std::min(orientation / 8, kNoneCode); }

uint8_t cellOfCode(int code) {
    return code == kNoneCode ? TaggedGrid::kNone : static_cast<uint8_t>(code * 8);
}

// From the top, the word holds 9 bits of x, 9 of y, 6 of quality and 8 of direction. Nothing is
// masked, so a value too wide for its field would spill into its neighbour. For x 3, y 2, quality
// 5 and direction 7 the word is 01808507.
void encodeMinutia(const TaggedMinu& minutia, ByteWriter& out) {
    out.u32be(minutia.x << 23 | minutia.y << 14 | minutia.quality << 8 | minutia.dir);
    out.u8(minutia.deviation << 1 | minutia.type);
}

TaggedMinu decodeMinutia(ByteReader& in) {
    const uint32_t bits = in.u32be();
    const uint8_t last = in.u8();
    return {.x = static_cast<int16_t>(bits >> 23),
            .y = static_cast<int16_t>(bits >> 14 & 511),
            .dir = static_cast<uint8_t>(bits),
            .deviation = static_cast<uint8_t>(last >> 1),
            .quality = static_cast<uint8_t>(bits >> 8 & 63),
            .type = static_cast<uint8_t>(last & 1)};
}

// A count above the capacity yields no minutiae at all, while a block that ends early yields those
// that are complete. The mean quality is not stored, so it is computed here.
void decodeMinutiaBlock(ByteReader& in, MinuList& list) {
    const int claimed = in.u8();
    if (claimed > MinuList::kCapacity) return;
    while (list.size() < claimed && in.has(kMinutiaRecordSize)) list.append(decodeMinutia(in));
    list.meanQuality = static_cast<uint8_t>(minuListMeanQuality(list));
}

/// The length of a grid block. Above 507 cells it outgrows its byte, and follows from the size of the grid.
size_t trueGridLength(uint8_t lengthByte, ByteReader payload) {
    // The reader is a copy, so looking ahead at the size does not move the caller's. A 25 x 25
    // grid has length 314 and stores 58, which matches 314 modulo 256, so 314 is returned.
    const int rows = payload.u8();
    const int cells = rows * payload.u8();
    const int length = gridBlockLength(cells);
    return cells <= TaggedGrid::kCapacity && length % 256 == lengthByte ? length : lengthByte;
}

// Works on its own copy of the reader, which leaves the caller at the start of the payload, ready
// to skip the full length.
void decodeBlock(uint8_t tag, ByteReader in, TaggedFtrSet& set) {
    switch (tag) {
        case kClassTag:
            set.patternClass = in.u8();
            set.coverage = in.u8();
            set.ridgeDensity = in.u8();
            break;
        case kRefTag: decodeRefBlock(in, set); break;
        case kGridTag:
            set.grid.gridRows = in.u8();
            set.grid.gridCols = in.u8();
            decodeGridBlock(in, set.grid);
            break;
        case kSingularTag:
            set.singular.spCount = static_cast<int8_t>(in.u8());
            decodeSgBlock(in, set.singular);
            break;
        default: break;
    }
}

}  // namespace

// Reference value i starts at bit i of byte i, counted from the top, and ends in the byte after it.

void encodeRefBlock(const TaggedFtrSet& set, ByteWriter& out) {
    // Eight 9-bit values fill nine bytes, the carry being the low part of one value that shares a
    // byte with the next. The values 257 and 3 start the block with 80 80 and leave C0 as the
    // carry. A value above 511 would damage the one before it.
    int carry = 0;
    for (int i = 0; i < 8; ++i) {
        const int bits = (i < 4 ? set.refX[i] : set.refY[i - 4]) << (7 - i);
        out.u8(carry | bits >> 8);
        carry = bits & 255;
    }
    out.u8(carry);
}

void decodeRefBlock(ByteReader& in, TaggedFtrSet& set) {
    uint16_t bits = in.u8();
    // The window holds the last two bytes read, and the mask removes what is left of the previous
    // value.
    for (int i = 0; i < 8; ++i) {
        bits = static_cast<uint16_t>(bits << 8 | in.u8());
        (i < 4 ? set.refX[i] : set.refY[i - 4]) = static_cast<uint16_t>(bits >> (7 - i) & 511);
    }
}

void encodeGridBlock(const TaggedGrid& grid, ByteWriter& out) {
    const int cells = grid.cellCount();
    for (int i = 0; i < cells; i += 2) {
        out.u8(codeOfCell(grid.ortGrid[i]) << 4 | (i + 1 < cells ? codeOfCell(grid.ortGrid[i + 1]) : 0));
    }
}

void decodeGridBlock(ByteReader& in, TaggedGrid& grid) {
    // An oversized grid is emptied before any cell is written, which keeps the loop inside
    // ortGrid.
    if (grid.cellCount() > TaggedGrid::kCapacity) grid = {};
    uint8_t* cell = grid.ortGrid.data();
    for (const uint8_t codes : in.bytes(grid.cellCount() / 2)) {
        *cell++ = cellOfCode(codes >> 4);
        *cell++ = cellOfCode(codes & 15);
    }
}

void encodeSgBlock(const TaggedSgList& points, ByteWriter& out) {
    // Here y starts at bit 8, unlike in a minutia, and the six bits between x and y stay zero.
    for (const TaggedSgPoint& point : points) out.u32be(point.x << 23 | point.y << 8 | point.dir);
}

void decodeSgBlock(ByteReader& in, TaggedSgList& points) {
    // The caller sets spCount first, since it bounds this loop. A claimed count of 9 reads four
    // points and stays 9, so that checkTaggedFtrSet refuses the set.
    for (TaggedSgPoint& point : points) {
        const uint32_t bits = in.u32be();
        point.x = static_cast<int16_t>(bits >> 23);
        point.y = static_cast<int16_t>(bits >> 8 & 511);
        point.dir = static_cast<uint8_t>(bits);
        point.isCore = point.dir != TaggedSgPoint::kNoDir;
    }
}

int encodeTaggedTpl(const TaggedFtrSet& set, std::span<uint8_t, kTaggedTplSize> out) {
    ByteWriter writer{out};
    writer.u8(set.magic).u8(set.headerLen).u8(set.width / 2).u8(set.height / 2).seek(set.headerLen);

    const auto startBlock = [&](Tag tag, int length) -> ByteWriter& {
        return writer.u8(uint8_t{tag}).u8(length);
    };
    startBlock(kClassTag, 3).u8(set.patternClass).u8(set.coverage).u8(set.ridgeDensity);
    encodeRefBlock(set, startBlock(kRefTag, 9));

    const int cells = set.grid.cellCount();
    encodeGridBlock(set.grid,
                    startBlock(kGridTag, gridBlockLength(cells)).u8(set.grid.gridRows).u8(set.grid.gridCols));
    // With an odd number of cells, encodeGridBlock has written one byte more than the block's
    // length states. Stepping back lets the next tag overwrite it; otherwise the decoder would
    // look for that tag one byte too early.
    writer.seek(writer.position() - cells % 2);

    const int points = set.singular.size();
    encodeSgBlock(set.singular, startBlock(kSingularTag, 1 + points * kSgRecordSize).u8(points));

    // Only a very long header can crowd out minutiae. The tag, the length and the count come before them.
    const int minutiae =
        std::min(set.minu.size(), static_cast<int>(writer.remaining() - 3) / kMinutiaRecordSize);
    startBlock(kMinutiaTag, 2 + minutiae * kMinutiaRecordSize).u8(minutiae);
    for (int i = 0; i < minutiae; ++i) encodeMinutia(set.minu[i], writer);
    // Returns two numbers in one: 388 bytes with 30 minutiae give 38830. The count stays below
    // 100, so division and remainder separate them.
    return static_cast<int>(writer.position()) * 100 + minutiae;
}

TaggedFtrSet decodeTaggedTpl(ByteSpan tpl) {
    ByteReader in{tpl.first(std::min(tpl.size(), kTaggedTplSize))};
    TaggedFtrSet set;
    set.magic = in.u8();
    set.headerLen = in.u8();
    set.width = static_cast<int16_t>(2 * in.u8());
    set.height = static_cast<int16_t>(2 * in.u8());

    for (in.seek(set.headerLen); in.has(2);) {
        const uint8_t tag = in.u8();
        const uint8_t lengthByte = in.u8();
        const size_t length = tag == kGridTag ? trueGridLength(lengthByte, in) : lengthByte;
        if (length == 0) continue;
        // A block must end before the last byte of the full template size. One that does not ends
        // the decoding, and the blocks before it are kept.
        if (in.position() + length >= kTaggedTplSize) break;
        if (tag == kMinutiaTag) {
            // The minutia block's length is one more than its count and records take up, so 7 is
            // the least that holds one minutia.
            if (length >= 2 + kMinutiaRecordSize) decodeMinutiaBlock(in, set.minu);
            break;
        }
        decodeBlock(tag, in, set);
        in.skip(length);
    }
    return set;
}

}  // namespace primary
