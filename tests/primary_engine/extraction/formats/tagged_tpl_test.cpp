/*
 * Checks the 750-byte tagged template, a header followed by blocks that carry a letter, a length
 * and a payload. Encoding is compared with handwritten bytes, and decoding is tried on many grid
 * sizes, odd or truncated blocks and real files. The decoder hands back a set even for bad blocks,
 * and checkTaggedFtrSet judges separately whether that set is acceptable.
 */
#include "primary_engine/extraction/formats/tagged_tpl.h"

#include <gmock/gmock.h>

#include "host/files.h"
#include "tests/support/shared_data.h"
#include "tests/support/tagged_sets.h"

namespace primary {
namespace {

using common::Bytes;
using support::inventedSet;
using support::taggedTplOf;
using testing::ElementsAreArray;

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) std::ranges::copy(part, std::back_inserter(all));
    return all;
}

TEST(TaggedTpl, LaysOutItsBlocks) {
    TaggedFtrSet set = inventedSet(1, 0);
    set.width = 301;
    set.patternClass = 7;
    set.ridgeDensity = 90;
    set.refX = {511, 0, 256, 1};
    set.refY = {0, 0, 0, 257};
    // Only whole pairs of cells are stored, two to a byte, so the fifth cell, 64, is missing from
    // the bytes below.
    set.grid = {.gridCols = 5, .gridRows = 1, .ortGrid = {7, 119, 127, 255, 64}};
    set.singular.append(support::taggedCore(301, 258, 17));
    set.minu.append({.x = 300, .y = 200, .dir = 17, .deviation = 9, .quality = 40, .type = 1});

    const Bytes expected = joined({{'A', 4, 150, 128},
                                   {'A', 3, 7, 200, 90},
                                   {'B', 9, 0xFF, 0x80, 0x20, 0x00, 0x10, 0, 0, 0x01, 0x01},
                                   {'C', 4, 1, 5, 0x0E, 0xFF},
                                   {'D', 5, 1, 150, 0x81, 2, 17},
                                   {'E', 7, 1, 0x96, 0x32, 0x28, 0x11, 0x13},
                                   Bytes(709, 0xAA)});
    TaggedTpl tpl;
    tpl.fill(0xAA);
    // The result is length * 100 + minutia count, here 41 and 1. The remaining 709 bytes keep
    // their 0xAA, so the encoder leaves the tail alone.
    EXPECT_EQ(encodeTaggedTpl(set, tpl), 4101);
    EXPECT_THAT(tpl, ElementsAreArray(expected));
}

// From 508 cells on, the length of the grid block wraps, first to 0.
TEST(TaggedTpl, ComesBackWithAGridOfAnySize) {
    TaggedFtrSet set = inventedSet(2, MinuList::kCapacity);
    set.refX = {256, 511, 3, 300};
    set.refY = {510, 0, 257, 129};
    set.singular = {4,
                    {support::taggedCore(511, 0, 239), support::taggedCore(1, 511),
                     support::taggedDelta(256, 255), support::taggedDelta(0, 256)}};
    for (int i = 0; i < TaggedGrid::kCapacity; ++i)
        set.grid.ortGrid[i] = static_cast<uint8_t>(i % 7 == 0 ? 255 : i % 120);

    // A uint8_t cannot exceed 255, so a bound that let 255 in would never end the loop.
    for (uint8_t rows = 0; rows < 255; ++rows) {
        for (uint8_t cols = 0; cols <= 25 && rows * cols <= TaggedGrid::kCapacity; ++cols) {
            set.grid.gridRows = rows;
            set.grid.gridCols = cols;
            const TaggedFtrSet back = decodeTaggedTpl(taggedTplOf(set));

            TaggedGrid expected{cols, rows, {}};
            // A cell has four bits, so orientations drop to a multiple of 8, such as 119 to 112,
            // while 255 survives. An odd last cell is not stored and stays 0.
            for (int i = 0; i < rows * cols / 2 * 2; ++i)
                expected.ortGrid[i] = static_cast<uint8_t>(i % 7 == 0 ? 255 : i % 120 / 8 * 8);
            ASSERT_TRUE(back.grid.gridRows == rows && back.grid.gridCols == cols &&
                        back.grid.ortGrid == expected.ortGrid)
                << +rows << " x " << +cols;
            ASSERT_TRUE(back.refX == set.refX && back.refY == set.refY &&
                        back.singular.sp == set.singular.sp);
            ASSERT_TRUE(back.minu.records == set.minu.records &&
                        back.minu.meanQuality == set.minu.meanQuality);
            ASSERT_TRUE(checkTaggedFtrSet(back));
        }
    }
}

TEST(TaggedTpl, ALongHeaderCrowdsOutMinutiae) {
    TaggedFtrSet set = inventedSet(3, MinuList::kCapacity);
    set.headerLen = 255;
    set.grid.gridCols = set.grid.gridRows = 25;
    TaggedTpl tpl{};
    // 748 bytes are used for 31 minutiae; one more record of 5 bytes would pass 750.
    EXPECT_EQ(encodeTaggedTpl(set, tpl), 74831);
    EXPECT_EQ(decodeTaggedTpl(tpl).minu.size(), 31);
}

TEST(TaggedTpl, OddBlocksAreSkippedOrRefused) {
    // The length byte of a minutia block is one more than the bytes that follow it: three records
    // give 17 for 1 + 15 bytes.
    const auto minutiae = [](uint8_t count) {
        return joined({{'E', static_cast<uint8_t>(5 * count + 2), count}, Bytes(5 * count, 1)});
    };
    // The body consists of the letter E, so a decoder that did not skip by length would find false
    // minutia blocks.
    const Bytes filler = joined({{'Z', 253}, Bytes(253, 'E')});
    const auto fillerOf = [](uint8_t length) { return joined({{'Z', length}, Bytes(length, 0)}); };
    struct Case {
        const char* name;
        Bytes blocks;
        int minutiae;
        bool valid;
    };
    // The stated end of a block decides: 4 + 255 + 255 + 216 = 730 bytes precede the minutiae,
    // whose 2 + 17 end at 749. One more filler byte makes that 750, and the block is refused.
    // Validity needs at least three minutiae, but an oversized grid is merely dropped.
    for (const Case& c : std::vector<Case>{
             {"two minutiae", minutiae(2), 2, false},
             {"three minutiae", minutiae(3), 3, true},
             {"more minutiae than slots", joined({{'E', 255, 51}, Bytes(255, 1)}), 0, false},
             {"an unknown block", joined({filler, minutiae(3)}), 3, true},
             {"an empty block", joined({{'E', 0}, minutiae(3)}), 3, true},
             {"a short minutia block is the last", joined({{'E', 6, 1, 1, 1, 1, 1, 1}, minutiae(3)}), 0,
              false},
             {"a block that ends at 749", joined({filler, filler, fillerOf(214), minutiae(3)}), 3, true},
             {"a block that ends at 750", joined({filler, filler, fillerOf(215), minutiae(3)}), 0, false},
             {"an unknown class", joined({{'A', 3, 11, 0, 0}, minutiae(3)}), 3, false},
             {"more singular points than slots", joined({{'D', 1, 127}, minutiae(3)}), 3, false},
             {"a negative number of singular points", joined({{'D', 1, 128}, minutiae(3)}), 3, true},
             {"more cells than slots", joined({{'C', 2, 26, 25}, minutiae(3)}), 3, true}}) {
        Bytes tpl = joined({{'A', 4, 0, 0}, c.blocks});
        tpl.resize(kTaggedTplSize);
        const TaggedFtrSet set = decodeTaggedTpl(tpl);
        EXPECT_EQ(set.minu.size(), c.minutiae) << c.name;
        EXPECT_EQ(checkTaggedFtrSet(set), c.valid) << c.name;
        EXPECT_EQ(set.grid.cellCount(), 0) << c.name;
    }
}

// A minutia block that starts at byte 730 and claims ten records has room for three before byte 750. The
// bytes beyond are not the template's, however many the caller hands over.
TEST(TaggedTpl, ReadsNothingPastItsLastByte) {
    const Bytes filler = joined({{'Z', 253}, Bytes(253, 0)});
    // The stated length 7 ends the last block at 739, within bounds, so only its record count
    // leads too far: (750 - 733) / 5 leaves 3 whole records.
    Bytes tpl = joined({{'A', 4, 0, 0}, filler, filler, {'Z', 214}, Bytes(214, 0), {'E', 7, 10}});
    ASSERT_EQ(tpl.size(), 733U);
    tpl.resize(1000, 1);
    EXPECT_EQ(decodeTaggedTpl(tpl).minu.size(), 3);
}

TEST(TaggedTpl, ACutTemplateGivesTheMinutiaeBeforeTheCut) {
    TaggedTpl tpl{};
    // The division drops the minutia count from the combined result and leaves the length.
    const int length = encodeTaggedTpl(inventedSet(4, 30), tpl) / 100;
    for (int cut = 0; cut <= length; ++cut) {
        const Bytes front(tpl.begin(), tpl.begin() + cut);
        // A record that is cut at all is lost: one missing byte costs (1 + 4) / 5 = 1 minutia, six
        // cost 2. The minutia block comes last, so cuts before it leave 0.
        EXPECT_EQ(decodeTaggedTpl(front).minu.size(), std::max(30 - (length - cut + 4) / 5, 0)) << cut;
    }
}

using TaggedTplCrossCheck = support::SharedDataTest;

TEST_F(TaggedTplCrossCheck, RealTemplatesAreWrittenBackUnchanged) {
    for (const char* set : {"fvc2002-db1", "fvc2002-db3"}) {
        for (const auto& file : host::listFiles(support::crossCheckFolder("packed", set), ".tag")) {
            const Bytes tpl = host::readFile(file);
            // Equal bytes show that decoding keeps whatever the encoder needs to rebuild these
            // files.
            EXPECT_EQ(taggedTplOf(decodeTaggedTpl(tpl)), tpl) << file;
        }
    }
}

}  // namespace

}  // namespace primary
