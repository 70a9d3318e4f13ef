#include <random>

#include <gmock/gmock.h>

#include "primary_engine/extraction/formats/tpl_c1_reader.h"
#include "second_engine/common/tev_args.h"
#include "second_engine/extraction/formats/tpl_c1.h"
#include "second_engine/extraction/formats/tpl_c2.h"
#include "second_engine/extraction/formats/tpl_c3.h"
#include "second_engine/extraction/formats/tpl_dispatch.h"
#include "second_engine/extraction/formats/tpl_ps.h"
#include "tests/support/second_engine.h"

namespace tevKNL {
namespace {

using common::Bytes;
using support::codeThrownBy;
using support::joined;
using support::packed;
using support::recordWith;
using support::withChecksum;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

template <class Entry>
std::vector<Entry> listOf(std::span<const Entry> entries) {
    return {entries.begin(), entries.end()};
}

FtrRecord unpacked(const Bytes& tpl) {
    FtrRecord record;
    unpackTpl(tpl, record);
    return record;
}

/// Something of everything, with values at which the formats round, clamp or group.
FtrRecord sample() {
    FtrRecord record = recordWith({{100, 100, 60, 0, 1}, {200, 300, 0, 255, 3 | 64}, {50, 50, 61, 33, 2}});
    record.header = {.level = 4,
                     .width = 256,
                     .height = 360,
                     .cropX = 1,
                     .cropY = 2,
                     .xRes = 500,
                     .yRes = 501,
                     .dataType = 2,
                     .impressionType = 1,
                     .fingerPosition = 5,
                     .classCode1 = 3,
                     .classCode2 = 9,
                     .coreCount = 1,
                     .deltaCount = 1,
                     .minuCount = 3,
                     .gridCols = 2,
                     .gridRows = 1,
                     .quality = 80};
    record.cores[0] = {10, 300, 101, 40, 1, 2};
    record.deltas[0] = {20, 30, {200, 50, 100}, 255, 2, 9};
    record.cells[0][0] = {.kind = 128, .orientation = 30, .weight = 45};
    record.cells[0][1] = {.kind = 7, .orientation = 119, .weight = 64 + 5};
    const auto link = [&](int minutia, int slot, uint8_t neighbour, uint8_t ridges) {
        record.neighbours[minutia].indices[slot] = neighbour;
        record.neighbours[minutia].ridgeCounts[slot] = ridges;
    };
    link(0, 0, 1, 3);
    link(0, 1, 2, 14);
    link(1, 2, 0, 3);
    link(2, 16, 0, 1);  // beyond the slots that are stored
    return record;
}

/// `start`, padded to 512 bytes and closed with its CRC.
Bytes sealed(Bytes start) {
    start.resize(512);
    return withChecksum(start);
}

FtrHeader headerC(int32_t level, uint8_t dataType, uint8_t deltas, uint8_t quality) {
    return {.level = level,
            .width = 256,
            .height = 360,
            .xRes = 500,
            .yRes = 500,
            .dataType = dataType,
            .fingerPosition = 5,
            .coreCount = 1,
            .deltaCount = deltas,
            .minuCount = 3,
            .gridCols = 8,
            .gridRows = 11,
            .quality = quality};
}

constexpr FtrCell kFirstCell = {128, 30, 8, 45, 0, 45, {45, 45, 45, 45}};
constexpr FtrCell kSecondCell = {0, 119, 8, 5, 0, 5, {5, 5, 5, 5}};

TEST(TemplateCrc, IsThePublishedOne) {
    const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(tplCrc8(digits), 0xBC);
    uint8_t crc = tplCrc8(std::span{digits}.first(8));
    EXPECT_EQ(tplCrc8Update(crc, '9'), 0xBC);
    EXPECT_EQ(crc, 0xBC);
}

TEST(TemplateC1, HasItsBytesAndReadsBack) {
    Bytes expected = joined({{'C', 1, 2, 7, 1, 5, 80},
                             Bytes(12, 0xFF),
                             {3, 0, 21},
                             {10, 44, 101, 0, 0, 0xFE, 0, 0, 0xFE},
                             {100, 100, 0, 0xFC, 200, 44, 14, 0xFF, 50, 50, 2, 0xFC}});
    while (expected.size() < 511) expected = joined({expected, {0, 0, 0, 0xFC}});
    EXPECT_EQ(packed(sample(), kFormatC1), sealed(expected));

    const FtrRecord read = unpacked(sealed(expected));
    EXPECT_EQ(read.header, headerC(2, 0, 0, 50));
    EXPECT_EQ(read.cores[0], (FtrCore{10, 300, 100, 32, 3, 4}));
    EXPECT_THAT(
        listOf(read.usedMinutiae()),
        ElementsAre(FtrMinu{100, 100, 60, 32, 2}, FtrMinu{200, 300, 0, 32, 2}, FtrMinu{50, 50, 61, 32, 2}));
}

TEST(TemplateC1, KeepsTheLowByteOfXAndReadsCoresOnlyBehindTheMarkerAndInsideTheImage) {
    FtrRecord record = sample();
    record.minutiae[0].x = 300;
    record.cores = {{{5, 5}, {6, 360}, {7, 7}}};
    record.header.coreCount = 3;
    Bytes tpl = packed(record, kFormatC1);
    EXPECT_EQ(unpacked(tpl).minutiae[0].x, 44);
    EXPECT_EQ(unpacked(tpl).header.coreCount, 1);
    tpl[3] = 6;
    EXPECT_EQ(unpacked(withChecksum(tpl)).header.coreCount, 0);
}

TEST(TemplateC1, IsReadByThePrimaryEngine) {
    primary::FtrSet features;
    uint8_t fingerPosition = 0;
    FtrRecord record = sample();
    record.minutiae[2].direction = 90;
    ASSERT_EQ(primary::tplC1ToFtrSet(packed(record, kFormatC1), features, fingerPosition), 0);

    EXPECT_EQ(fingerPosition, 5);
    ASSERT_EQ(features.sgCount, 1);
    EXPECT_EQ(std::pair(features.sgX[0], features.sgY[0]), std::pair(10, 300));
    // Right, down and up to the right, each in the primary engine's own codes.
    ASSERT_EQ(features.minuCount, 3);
    EXPECT_EQ(features.minutia(0), (primary::FtrMinutia{100, 100, 0}));
    EXPECT_EQ(features.minutia(1), (primary::FtrMinutia{200, 300, 60}));
    EXPECT_EQ(features.minutia(2), (primary::FtrMinutia{50, 50, 210}));
}

TEST(TemplateC2, HasItsBytesAndReadsBack) {
    const Bytes expected = sealed(joined({{'C', 2, 2, 7, 1, 5, 80, 3},
                                          {10, 44, 1, 101, 40, 1, 0, 0, 0, 0, 0, 4},
                                          {20, 30, 0, 200, 255, 2, 0, 0, 0, 0, 0, 3},
                                          {2, 1, 100, 100, 60, 0x01, 50, 50, 61, 0x08, 200, 44, 0, 0x5F},
                                          Bytes(72 * 4),
                                          {30, 0x6D, 119, 5}}));
    EXPECT_EQ(packed(sample(), kFormatC2), expected);

    const FtrRecord read = unpacked(expected);
    EXPECT_EQ(read.header, headerC(3, 2, 1, 80));
    EXPECT_EQ(read.cores[0], (FtrCore{10, 300, 101, 40, 1, 1}));
    EXPECT_EQ(read.deltas[0], (FtrDelta{20, 30, {200, 40, 120}, 255, 2, 2}));
    EXPECT_THAT(listOf(read.usedMinutiae()),
                ElementsAre(FtrMinu{100, 100, 60, 4, 2}, FtrMinu{50, 50, 61, 32, 2},
                            FtrMinu{200, 300, 0, 60, 3 | 64}));
    EXPECT_EQ(read.cells[0][0], kFirstCell);
    EXPECT_EQ(read.cells[0][1], kSecondCell);
}

TEST(TemplateC3, HasItsBytesAndReadsBack) {
    const Bytes expected = sealed(joined({{'C', 3, 2, 7, 1, 5, 80},
                                          Bytes(12),
                                          {3, 0, 205},
                                          {10, 44, 101, 0, 0, 0xFE, 0x1A, 0x40, 0},
                                          {100, 100, 0, 0x04, 200, 44, 14, 0xFF, 50, 50, 1, 0x20},
                                          {20, 30, 200, 0, 0, 0xFE, 0x2F, 0x30},
                                          {30, 0x6D, 119, 5}}));
    EXPECT_EQ(packed(sample(), kFormatC3), expected);

    const FtrRecord read = unpacked(expected);
    EXPECT_EQ(read.header, headerC(3, 2, 1, 80));
    EXPECT_EQ(read.cores[0], (FtrCore{10, 300, 100, 40, 1, 1}));
    EXPECT_EQ(read.deltas[0], (FtrDelta{20, 30, {200, 40, 120}, 60, 2, 2}));
    EXPECT_THAT(listOf(read.usedMinutiae()),
                ElementsAre(FtrMinu{100, 100, 60, 4, 2}, FtrMinu{200, 300, 0, 60, 3 | 32},
                            FtrMinu{50, 50, 60, 32, 2}));
    EXPECT_EQ(read.cells[0][0], kFirstCell);
    EXPECT_EQ(read.cells[0][1], kSecondCell);
}

TEST(TemplatePS, HasItsBytesAtEveryLevel) {
    const std::array<Bytes, 5> added = {{{},
                                         {10, 0, 44, 1, 101, 40, 1, 2, 20, 0, 30, 0, 200, 50, 100, 255, 2, 3},
                                         {2, 1, 100, 100, 60, 0x01, 50, 50, 61, 0x08, 200, 44, 0, 0x5F},
                                         {30, 0x6D, 119, 5},
                                         {2, 0, 1, 2, 1, 0, 0xE3, 0x03}}};
    const std::array<Bytes, 5> counts = {
        {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 3, 0, 0}, {1, 1, 3, 2, 1}, {1, 1, 3, 2, 1}}};
    Bytes body;
    for (uint8_t level = 0; level <= 4; ++level) {
        SCOPED_TRACE(+level);
        body = joined({body, added[level]});
        const Bytes expected =
            withChecksum(joined({{'P', 'S', 3, level, lowByte(32 + static_cast<int>(body.size())), 0, 0, 0},
                                 {0, 1, 104, 1, 1, 0, 2, 0, 0xF4, 1, 0xF5, 1, 2, 1, 5, 80, 3, 7},
                                 counts[level],
                                 {0},
                                 body}));
        EXPECT_EQ(packed(sample(), kFormatPS, level), expected);

        FtrRecord lower = sample();
        lower.header.level = level;
        EXPECT_EQ(packed(lower, kFormatPS), expected);
        // Without minutiae a template counts as empty.
        EXPECT_EQ(unpacked(expected).header.level, level < 2 ? 0 : level);
    }
}

TEST(TemplatePS, ReadsBackWithNeighboursNamedByTheirNewPlaces) {
    const FtrRecord read = unpacked(packed(sample(), kFormatPS));
    FtrHeader header = sample().header;
    header.classCode2 = 7;
    header.qualityExtra = {80, 80, 80, 80};
    EXPECT_EQ(read.header, header);
    EXPECT_EQ(read.cores[0], sample().cores[0]);
    EXPECT_EQ(read.deltas[0], (FtrDelta{20, 30, {200, 50, 100}, 255, 2, 3}));
    EXPECT_EQ(read.cells[0][0], kFirstCell);
    EXPECT_THAT(listOf(std::span{read.neighbours[0].indices}.first(3)), ElementsAre(2, 1, 200));
    EXPECT_THAT(listOf(std::span{read.neighbours[0].ridgeCounts}.first(3)), ElementsAre(3, 14, 15));
    EXPECT_EQ(read.neighbours[1], FtrNbrs{});
}

TEST(TemplatePS, TakesAMissingGridFromTheImageUpTo32Cells) {
    FtrRecord record = sample();
    record.header.width = 2048;
    const FtrRecord read = unpacked(packed(record, kFormatPS, 2));
    EXPECT_EQ(read.header.gridCols, 32);
    EXPECT_EQ(read.header.gridRows, 11);
}

/// Every array filled to the brim with values that a 'PS' template holds exactly, the minutiae in tile order.
FtrRecord fullRecord(int width, int height) {
    std::mt19937 random{1};
    const auto below = [&](int limit) { return lowByte(static_cast<int>(random() % limit)); };
    FtrRecord record;
    record.header = {.level = 4,
                     .width = static_cast<uint16_t>(width),
                     .height = static_cast<uint16_t>(height),
                     .coreCount = 3,
                     .deltaCount = 3,
                     .minuCount = 200,
                     .gridCols = 32,
                     .gridRows = 32};
    record.cores.fill({1, 2, 4, 8, 0, 0});
    record.deltas.fill({3, 4, {0, 80, 160}, 12, 1, 1});
    const int across = width / 256;
    for (int i = 0; i < 200; ++i) {
        const int tile = i * across * (height / 256) / 200;
        record.minutiae[i] = {static_cast<int16_t>(tile % across * 256 + below(256)),
                              static_cast<int16_t>(tile / across * 256 + below(256)), lowByte(i * 7 % 240),
                              lowByte(4 + 4 * below(15)), lowByte(2 + below(2) + 32 * below(8))};
        for (int slot = 0; slot < 16; ++slot) {
            record.neighbours[i].indices[slot] = below(200);
            record.neighbours[i].ridgeCounts[slot] = below(15);
        }
    }
    for (auto& row : record.cells) {
        for (FtrCell& cell : row) cell = CellSlot{below(120), below(256)}.cell();
    }
    return record;
}

TEST(TemplatePS, HoldsAFullRecordInExactlyItsLargestSizes) {
    const FtrRecord record = fullRecord(1024, 1024);
    for (uint32_t sizeCode = 0; sizeCode <= 4; ++sizeCode) {
        EXPECT_THAT(packed(record, kFormatPS, sizeCode), SizeIs(tplPSMaxSize(sizeCode)));
    }
    EXPECT_TRUE(unpacked(packed(record, kFormatPS)) == record);
    EXPECT_EQ(codeThrownBy([] { tplPSMaxSize(5); }), 20);
}

TEST(TemplatesC, TakeOfAFullRecordWhatTheyHaveSlotsFor) {
    struct Case {
        FeatureFormat format;
        size_t minutiae;
        int cores;
        int directionBits;
    };
    const FtrRecord record = fullRecord(256, 512);
    for (const Case& c :
         {Case{kFormatC1, 120, 3, 0xFF}, Case{kFormatC2, 75, 2, 0xFF}, Case{kFormatC3, 74, 2, 0xFE}}) {
        SCOPED_TRACE(c.format);
        const Bytes tpl = packed(record, c.format);
        const FtrRecord read = unpacked(tpl);
        EXPECT_EQ(read.header.coreCount, c.cores);
        ASSERT_THAT(listOf(read.usedMinutiae()), SizeIs(c.minutiae));
        for (size_t i = 0; i < c.minutiae; ++i) {
            const FtrMinu& given = record.minutiae[i];
            EXPECT_EQ(std::tuple(read.minutiae[i].x, read.minutiae[i].y, read.minutiae[i].direction),
                      std::tuple(given.x, given.y, given.direction & c.directionBits));
        }
        if (c.format != kFormatC2) {
            EXPECT_EQ(tpl[20] << 8 | tpl[21], 489);
        }
        if (c.format != kFormatC1) {
            EXPECT_EQ(read.cells[10][7], record.cells[10][7]);
            EXPECT_EQ(read.cells[1][0], record.cells[1][0]);
            EXPECT_EQ(read.cells[0][8], FtrCell{});
        }
    }
}

TEST(Templates, LeaveOutThePointsThatTheyCannotHold) {
    FtrRecord record =
        recordWith({{256, 10, 0}, {-1, 10, 0}, {10, 512, 0}, {10, -1, 0}, {255, 511, 0, 4, 2}});
    record.header.level = 4;
    record.header.coreCount = record.header.deltaCount = 2;
    record.cores = {{{256, 1, 0, 4, 0, 0}, {1, 1, 0, 4, 0, 0}}};
    record.deltas = {{{1, 512, {}, 4, 0, 0}, {2, 2, {}, 4, 0, 0}}};
    record.header.gridCols = record.header.gridRows = 255;
    record.neighbours[4].indices[0] = 0;
    record.neighbours[4].ridgeCounts[0] = 1;

    for (const FeatureFormat format : {kFormatC2, kFormatC3, kFormatPS}) {
        SCOPED_TRACE(format);
        const FtrRecord read = unpacked(packed(record, format));
        EXPECT_THAT(listOf(read.usedMinutiae()), ElementsAre(record.minutiae[4]));
        EXPECT_EQ(read.neighbours[0], FtrNbrs{});
        if (format == kFormatPS) continue;
        EXPECT_THAT(listOf(read.usedCores()), ElementsAre(record.cores[1]));
        EXPECT_EQ(std::pair(+read.header.deltaCount, +read.deltas[0].x), std::pair(1, 2));
    }
}

TEST(TemplatesC, AreEmptyForSizeCodeZeroOrNoFeaturesAndThenReadWithoutTheirCrc) {
    FtrRecord featureless = sample();
    featureless.header.level = 0;
    for (const auto& [format, status] : {std::pair{kFormatC1, 2}, {kFormatC2, 2}, {kFormatC3, 1}}) {
        SCOPED_TRACE(format);
        Bytes tpl(512);
        uint32_t length = 0;
        ASSERT_EQ(packTpl(&featureless, 4, format, tpl.data(), &length), 0U);
        EXPECT_EQ(length, 511U);
        EXPECT_EQ(tpl[4], status);
        EXPECT_EQ(tpl, withChecksum(tpl));

        const Bytes stored = packed(sample(), format, 0);
        EXPECT_EQ(stored, Bytes(tpl.begin(), tpl.end() - 1));
        FtrRecord read;
        EXPECT_EQ(unpackTpl(stored.data(), &read), 0U);
        EXPECT_EQ(read.header.level, 0);
        EXPECT_EQ(read.header.fingerPosition, 5);
        EXPECT_THAT(listOf(read.usedMinutiae()), IsEmpty());
    }
}

TEST(Templates, ThatAreDamagedOrImpossibleAreRefused) {
    struct Case {
        const char* what;
        FeatureFormat format;
        size_t offset;
        uint8_t value;
        bool mendChecksum;
        int code;
    };
    const Case cases[] = {
        {"unknown format", kFormatC1, 0, 'X', true, 20},
        {"half a magic", kFormatPS, 1, 'Q', true, 20},
        {"wrong CRC", kFormatC1, 40, 1, false, 21},
        {"wrong CRC", kFormatC2, 500, 1, false, 21},
        {"wrong CRC", kFormatC3, 500, 1, false, 21},
        {"wrong sum", kFormatPS, 40, 1, false, 21},
        {"too many minutiae", kFormatC1, 19, 121, true, 15},
        {"too many minutiae", kFormatC2, 7, 76, true, 15},
        {"too many minutiae", kFormatC3, 19, 75, true, 15},
        {"too many minutiae", kFormatPS, 28, 201, true, 15},
        {"groups that do not add up", kFormatC2, 33, 200, true, 15},
        {"tiles that do not add up", kFormatPS, 50, 3, true, 21},
        {"no such direction", kFormatC2, 36, 240, true, 15},
        {"no such direction", kFormatPS, 54, 240, true, 15},
        {"older version", kFormatPS, 2, 2, true, 14},
        {"newer version", kFormatPS, 2, 4, true, 15},
        {"no such level", kFormatPS, 3, 5, true, 15},
        {"shorter than its header", kFormatPS, 4, 31, false, 15},
        {"longer than any template", kFormatPS, 6, 1, false, 15},
        {"image too wide", kFormatPS, 9, 9, true, 15},
        {"too many cores", kFormatPS, 26, 4, true, 15},
        {"too many deltas", kFormatPS, 27, 4, true, 15},
        {"grid wider than the record", kFormatPS, 29, 33, true, 15},
        {"grid longer than the bytes", kFormatPS, 30, 32, true, 15},
        {"more neighbours than bytes", kFormatPS, 68, 16, true, 15},
    };
    for (const Case& c : cases) {
        Bytes tpl = packed(sample(), c.format);
        tpl[c.offset] = c.value;
        if (c.mendChecksum) tpl = withChecksum(tpl);
        FtrRecord record;
        EXPECT_EQ(codeThrownBy([&] { unpackTpl(tpl.data(), &record); }), c.code)
            << c.what << ", " << c.format;
    }

    Bytes tpl = packed(sample(), kFormatPS);
    tpl[71] = 3;  // a fourth minutia as a neighbour
    EXPECT_THROW(unpacked(withChecksum(tpl)), std::range_error);
}

TEST(Templates, ThatAreCutShortAreRefused) {
    for (const FeatureFormat format : {kFormatC1, kFormatC2, kFormatC3, kFormatPS}) {
        const Bytes tpl = packed(sample(), format);
        for (size_t size = 2; size < tpl.size(); ++size) {
            EXPECT_EQ(codeThrownBy([&] {
                          unpacked({tpl.begin(), tpl.begin() + size});
                      }),
                      15)
                << format << ", " << size;
        }
    }
}

TEST(TemplateDispatch, ReadsAnyUnmarkedOrUnknownVersionAsVersionOne) {
    for (const auto& [version, marker] : {std::pair<uint8_t, uint8_t>{3, 6}, {2, 0}, {9, 7}}) {
        Bytes tpl = packed(sample(), kFormatC1);
        tpl[1] = version;
        tpl[3] = marker;
        EXPECT_EQ(unpacked(withChecksum(tpl)).minutiae, unpacked(packed(sample(), kFormatC1)).minutiae);
    }
}

TEST(TemplateDispatch, RefusesNullsAndFormatsWithoutAWriter) {
    FtrRecord record = sample();
    Bytes out(512);
    EXPECT_EQ(packTpl(&record, 4, kFormatC1, nullptr, nullptr), 20U);
    EXPECT_EQ(unpackTpl(nullptr, &record), 20U);
    EXPECT_EQ(codeThrownBy([&] { packTpl(nullptr, 4, kFormatC1, out.data(), nullptr); }), 20);
    EXPECT_EQ(codeThrownBy([&] { packTpl(&record, 4, 7, out.data(), nullptr); }), 20);
}

TEST(TemplateHeaders, AreCheckedOnTheirOwn) {
    TplHeaderInfo info;
    EXPECT_EQ(readHeaderC1(info, Bytes{'C', 9, 0, 1, 0, 0, 0}), 0);
    EXPECT_EQ(std::pair(+info.version, +info.marker), std::pair(9, 1));
    EXPECT_EQ(readHeaderC2(info, Bytes{'C', 2, 0, 0, 0, 0, 0}), 13);
    EXPECT_EQ(readHeaderC3(info, Bytes{'C', 3, 0, 7, 0, 0, 0}), 13);
    EXPECT_EQ(codeThrownBy([&] { readHeaderC1(info, Bytes{'D', 1, 0, 7, 0, 0, 0}); }), 15);
    EXPECT_EQ(codeThrownBy([&] { readHeaderC2(info, Bytes{'C', 3, 0, 7, 0, 0, 0}); }), 15);
    EXPECT_EQ(codeThrownBy([&] { readHeaderC3(info, Bytes{'C', 3, 0, 6, 0, 0, 0}); }), 15);

    Bytes header(32, 0xFF);
    initTplPSHeader(header);
    EXPECT_EQ(header, joined({{'P', 'S', 3, 0, 32}, Bytes(19), {7, 7}, Bytes(6)}));
    EXPECT_EQ(readHeaderPS(header), 13);
}

}  // namespace
}  // namespace tevKNL
