/*
 * Checks the compact template from both sides: exact bytes for the stored layout, round trips for
 * what survives, and refusals for damaged input. The later tests isolate the orientation map at
 * the end of a template, by encoding a feature set that holds nothing else and cutting off the
 * header.
 */
#include "primary_engine/extraction/formats/compact_tpl.h"

#include <gtest/gtest.h>

#include "primary_engine/common/result_codes.h"
#include "tests/support/feature_sets.h"

namespace primary {
namespace {

using common::Bytes;
using support::compactTplOf;
using support::minutiaeOf;
using support::randomFeatures;

Bytes encoded(const FtrSet& features, const ExtractParams& options = {}) {
    Bytes tpl(kMaxCompactTplSize);
    tpl.resize(encodeCompactTpl(features, tpl, options));
    return tpl;
}

FtrSet decoded(const Bytes& tpl) {
    FtrSet features;
    EXPECT_GT(decodeCompactTpl(tpl, features), 0);
    return features;
}

/// A template of zeroed records.
Bytes withCounts(int minutiae, int singularPoints) {
    // One byte after the four-byte minutiae holds the number of singular points, which take four
    // bytes each. Counts are written as given, even beyond what a feature set can hold.
    Bytes tpl(kCompactHeaderSize + 4 * minutiae + 1 + 4 * singularPoints);
    common::ByteWriter{tpl}.u8(2).seek(5).u16le(minutiae).skip(4 * size_t(minutiae)).u8(singularPoints);
    return tpl;
}

using Rows = std::vector<Bytes>;

// With neither minutiae nor singular points, the map follows the header directly. There must be at
// least one row, and the first sets the width of all.
Bytes mapBlockOf(const Rows& rows) {
    FtrSet features;
    features.blkCols = static_cast<int>(rows[0].size());
    for (const Bytes& row : rows) std::ranges::copy(row, features.blkOrt[features.blkRows++].begin());
    const Bytes tpl = compactTplOf(features);
    return {tpl.begin() + kCompactHeaderSize, tpl.end()};
}

// Failure and leftover bytes both give empty rows, so a refusal can be compared with Rows{}.
Rows rowsOf(const Bytes& block) {
    FtrOrtMap map;
    common::ByteReader in{block};
    Rows rows;
    if (!decodeOrtMap(in, map) || in.remaining() > 0) return rows;
    for (int row = 0; row < map.blkRows; ++row) {
        rows.emplace_back(map.blkOrt[row].begin(), map.blkOrt[row].begin() + map.blkCols);
    }
    return rows;
}

TEST(CompactTpl, HasItsStoredLayout) {
    FtrSet features;
    EXPECT_EQ(encoded(features), (Bytes{0, 0, 0x00, 0x08, 0x80, 0, 0}));

    features.ridgeRatio = 77;
    // Coordinates are stored relative to the smallest x and y of both kinds of points, here 16
    // from the singular point and -2 from the minutia.
    features.addMinutia({.x = 17, .y = -2, .dir = 239, .type = -1, .dev = 9});
    features.addSingularPoint(16, 1, -1, FtrSet::kDelta);
    EXPECT_EQ(compactTplOf(features), (Bytes{3, 77, 0xFE, 0x07, 0x81, 1, 0,  // header
                                             239, 0x03, 0x20, 0x00, 9,       // minutia
                                             1, 0xFF, 0x0F, 0x00, 0x00}));   // singular point
}

TEST(CompactTpl, KeepsWhatItsOptionsAskFor) {
    FtrSet features = support::withUniformMap(randomFeatures(1, 30), 40);
    for (const int type : {-1, 1, 2, 3}) features.addSingularPoint(50 + type, 60, 70, type);

    const FtrSet full = decoded(compactTplOf(features));
    EXPECT_EQ(minutiaeOf(full), minutiaeOf(features));
    EXPECT_EQ(full.sgX, features.sgX);
    // Type 3 comes back as 0, yet the point itself is kept.
    EXPECT_EQ(full.sgType, (std::array{-1, 1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(full.blkRows, 32);
    int length = 0;
    EXPECT_EQ(compactTplLength(compactTplOf(features), length), kOk);
    // The reported length leaves out the map: 7 + 150 + 1 + 16 = 174.
    EXPECT_EQ(length, 7 + 30 * 5 + 1 + 4 * 4);

    // Starts from a filled set, so decoding must reset the deviations and the map that this
    // template lacks.
    FtrSet plain = full;
    EXPECT_EQ(decodeCompactTpl(encoded(features), plain), 7 + 30 * 4 + 1 + 4 * 4);
    EXPECT_EQ(plain.minuDev[0], FtrSet::kUnknownDev);
    EXPECT_EQ(plain.blkRows, 0);
    EXPECT_EQ(decoded(encoded(features, {.tplCoresOnly = true})).sgCount, 1);
    EXPECT_EQ(decoded(encoded(features, {.tplSingularPts = false})).sgCount, 0);
}

TEST(CompactTpl, LeavesOutWhatItCannotHold) {
    FtrSet features = randomFeatures(2, 128);
    // Points at (0, 0) hold the origin at zero, so an offset of 2048 does not fit while 2047 does.
    // The first minutia is dropped and the second moves to the front.
    for (int i = 0; i < 8; ++i) features.addSingularPoint(0, 0, 0, FtrSet::kCore);
    features.minuX[0] = 2048;
    features.minuY[1] = 2047;
    const Bytes tpl = encoded(features);
    // 7 + 90 * 4 + 1 + 8 * 4 = 400 bytes. A buffer one byte smaller is refused, not filled with
    // fewer minutiae.
    EXPECT_EQ(tpl.size(), kMaxDefaultCompactTplSize);
    EXPECT_EQ(compactTplCount(tpl.data()), 90);
    EXPECT_EQ(decoded(tpl).minuY[0], 2047);

    Bytes tooSmall(tpl.size() - 1);
    EXPECT_EQ(encodeCompactTpl(features, tooSmall, ExtractParams{}), kBadArgument);
}

TEST(CompactTpl, IsRefusedWhenItOverfillsAFeatureSetOrIsCutShort) {
    FtrSet features;
    EXPECT_GT(decodeCompactTpl(withCounts(128, 8), features), 0);
    EXPECT_EQ(decodeCompactTpl(withCounts(129, 0), features), kInvalidTemplate);
    EXPECT_EQ(decodeCompactTpl(withCounts(1, 9), features), kInvalidTemplate);

    features = support::withUniformMap(randomFeatures(3, 5), 40);
    features.addSingularPoint(1, 2, 3, FtrSet::kCore);
    const Bytes tpl = compactTplOf(features);
    for (auto end = tpl.begin(); end != tpl.end(); ++end) {
        EXPECT_EQ(decodeCompactTpl(Bytes(tpl.begin(), end), features), kInvalidTemplate) << end - tpl.begin();
    }
}

TEST(CompactTpl, IsCheckedAgainstItsLength) {
    const auto cut = [](const Bytes& tpl, int by) { return Bytes(tpl.begin(), tpl.end() - by); };
    const Bytes minutiaeOnly = encoded(randomFeatures(4, 3));
    // withCounts(3, 4) has 7 + 12 + 1 + 16 = 36 bytes; without the last 16 it ends on the count
    // byte and gets a code of its own. This check stops at four singular points, while the decoder
    // takes eight.
    const std::pair<Bytes, int> cases[] = {
        {withCounts(3, 4), kOk},
        {minutiaeOnly, kOk},
        {{'V', 'X', 'M'}, kOk},
        {{'V', 'X'}, kBadRecord},
        {{32, 0, 0, 0, 0, 0, 0}, kBadRecord},
        {cut(minutiaeOnly, 1), kBadRecord},
        {cut(withCounts(3, 4), 1), kBadRecord},
        {cut(withCounts(3, 4), 16), kSingularCountMissing},
        {{2, 0, 0, 0, 0, 0xFF, 0xFF}, kSingularCountMissing},
        {withCounts(3, 5), kTooManySingularPoints},
        {withCounts(129, 1), kInvalidTemplate},
    };
    for (const auto& [tpl, code] : cases) {
        EXPECT_EQ(DevAlgCheckTpl(tpl.data(), static_cast<int>(tpl.size())), code)
            << testing::PrintToString(tpl);
    }
}

TEST(OrtMapCodec, UsesEachCode) {
    const Bytes empty(4, 255);
    // A block opens with columns - 1 and rows - 1, so 35 columns give 34. A run has a longest
    // length, so the 34 repeats of 7 take two bytes. Steps between neighbours wrap at 120: from
    // 118 to 1 is +3.
    const std::pair<Rows, Bytes> cases[] = {
        {{{40, 40, 40, 40}}, {3, 0, 40, 0x82}},
        {{Bytes(35, 7)}, {34, 0, 7, 0x9F, 0x81}},
        {{{118, 1, 113, 114, 119, 7}}, {5, 0, 118, 0xA1, 0xB0, 0x9D, 7}},
        {{{255, 5, 127, 120, 255, 255, 9}}, {6, 0, 126, 5, 127, 120, 0xC1, 9}},
        {{empty, empty}, {3, 1, 0xE0}},
        {{{1, 255, 255, 255}, {2, 255, 255, 255}, empty, {3, 3, 3, 3}}, {3, 3, 1, 0xC0, 2, 0xE1, 3, 0x82}},
    };
    for (const auto& [rows, block] : cases) {
        EXPECT_EQ(mapBlockOf(rows), block);
        EXPECT_EQ(rowsOf(block), rows);
    }
}

TEST(OrtMapCodec, AnyMapSurvivesWritingAndReading) {
    std::minstd_rand random;
    const auto below = [&](int bound) { return static_cast<int>(random() % bound); };
    for (int round = 0; round < 300; ++round) {
        // Stretches of background, undefined cells, and constant, smooth or erratic flow.
        const int columns = 1 + below(128);
        Rows rows(1 + below(128), Bytes(columns));
        int left = 0;
        int kind = 0;
        int flow = 0;
        for (Bytes& row : rows) {
            for (uint8_t& cell : row) {
                // A stretch lasts left + 1 cells. The bound cycles with the round from 1 to 4096,
                // so some maps choose anew at each cell and others can hold runs over many rows.
                if (left-- == 0) {
                    left = below(1 << (round % 13));
                    kind = below(5);
                }
                // 112 + below(16) is a step of -8 to +7 modulo 120, hence smooth flow; the last
                // entry can jump anywhere.
                const int steps[] = {0, 0, 0, 112 + below(16), below(120)};
                flow = (flow + steps[kind]) % 120;
                cell = static_cast<uint8_t>(kind == 0 ? 255 : kind == 1 ? 127 : flow);
            }
        }
        ASSERT_EQ(rowsOf(mapBlockOf(rows)), rows) << round;
    }
}

TEST(OrtMapCodec, RefusesAStreamThatLeavesItsMapOrItsBytes) {
    // The first two claim 129 columns or rows. The others run past the end of a row or of the map,
    // or stop before the map is filled.
    const Bytes blocks[] = {{128, 0, 0xE0},
                            {0, 128, 0xE0},
                            {3, 0, 40, 0x83},
                            {3, 0, 40, 0xA1, 0x88, 0x88},
                            {3, 1, 0xC4, 0xE0},
                            {3, 1, 0xE2},
                            {3, 0, 40, 0xA0},
                            {3, 1, 0xC0},
                            {3}};
    for (const Bytes& block : blocks) EXPECT_EQ(rowsOf(block), Rows{}) << testing::PrintToString(block);
}

}  // namespace
}  // namespace primary
