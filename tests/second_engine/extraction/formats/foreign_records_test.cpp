#include "second_engine/extraction/formats/foreign_records.h"

#include <gmock/gmock.h>

#include "primary_engine/extraction/formats/compact_tpl.h"
#include "tests/support/second_engine.h"

namespace tevKNL {
namespace {

using common::Bytes;
using support::codeThrownBy;
using support::joined;
using support::recordWith;
using testing::SizeIs;

Bytes isoOf(const FtrRecord& record) {
    Bytes bytes(kMaxIsoRecordSize, 0xEE);
    bytes.resize(writeIsoRecord(record, 300, 400, bytes));
    return bytes;
}

Bytes ansiOf(const FtrRecord& record) {
    Bytes bytes(kMaxAnsiRecordSize, 0xEE);
    const FingerView view{
        .width = 300, .height = 400, .fingerPosition = 2, .impression = 0x13, .quality = 60};
    bytes.resize(writeAnsiRecord(record, view, bytes));
    return bytes;
}

FtrHeader foreignHeader(uint16_t width, uint16_t height, uint16_t dpi, uint8_t cores, uint8_t minutiae) {
    return {.level = 2,
            .width = width,
            .height = height,
            .xRes = dpi,
            .yRes = dpi,
            .fingerPosition = 11,
            .coreCount = cores,
            .minuCount = minutiae,
            .gridCols = 8,
            .gridRows = 11,
            .quality = 80};
}

/// The second lies on the first, the third is too far right for ANSI, the last two are outside both.
FtrRecord sample() {
    FtrRecord record = recordWith(
        {{300, 1024, 0, 32, 1}, {300, 1024, 59, 33, 2}, {821, 5, 60, 34, 2}, {1025, 5, 0}, {5, -1, 0}});
    record.header.quality = 77;
    return record;
}

TEST(IsoRecord, HasItsBytesAndReadsBack) {
    const Bytes expected = joined({{'F', 'M', 'R', 0, ' ', '2', '0', 0, 0, 0, 0, 48, 0, 0},
                                   {1, 44, 1, 144, 0, 197, 0, 197, 1, 0, 7, 0, 77, 3},
                                   {0x41, 44, 4, 0, 192, 32, 0x81, 44, 4, 0, 254, 33, 0x83, 53, 0, 5, 0, 34},
                                   {0, 0}});
    EXPECT_EQ(isoOf(sample()), expected);

    FtrRecord read;
    readIsoRecord(isoRecordAt(expected.data()), read);
    EXPECT_EQ(read.header, foreignHeader(256, 360, 500, 0, 3));
    EXPECT_EQ(read.minutiae[0], (FtrMinu{300, 1024, 0, 32, 1}));
    EXPECT_EQ(read.minutiae[1], (FtrMinu{300, 1024, 58, 32, 2}));
}

TEST(AnsiRecord, HasItsBytesAndReadsBack) {
    const Bytes expected = joined({{'F', 'M', 'R', 0, ' ', '2', '0', 0, 0, 38, 0, 0, 0, 0, 0, 0},
                                   {1, 44, 1, 144, 0, 197, 0, 197, 1, 0, 2, 3, 60, 1},
                                   {0x41, 44, 4, 0, 134, 0},
                                   {0, 0}});
    EXPECT_EQ(ansiOf(sample()), expected);

    FtrRecord read;
    readAnsiRecord(ansiRecordAt(expected.data()), read);
    EXPECT_EQ(read.header, foreignHeader(820, 1000, 0, 0, 1));
    EXPECT_EQ(read.minutiae[0], (FtrMinu{300, 1024, 238, 32, 1}));
}

TEST(StandardRecords, TakeTheFirst75Or128Minutiae) {
    std::vector<FtrMinu> minutiae;
    for (int16_t x = 0; x < 130; ++x) minutiae.push_back({x, 0, 0});
    EXPECT_THAT(isoOf(recordWith(minutiae)), SizeIs(30 + 6 * 75));
    EXPECT_THAT(ansiOf(recordWith(minutiae)), SizeIs(32 + 6 * 128));
}

TEST(StandardRecords, AreReadUpTo200MinutiaeAndNeverBeyondTheirLength) {
    Bytes iso = isoOf(sample());
    iso[27] = 255;
    FtrRecord read;
    EXPECT_EQ(codeThrownBy([&] { readIsoRecord(isoRecordAt(iso.data()), read); }), 15);

    iso.resize(30 + 6 * 255);
    readIsoRecord(iso, read);
    EXPECT_EQ(read.header.minuCount, 200);
    EXPECT_EQ(read.cells[0][0], FtrCell{});
}

TEST(CompactTemplate, OfThePrimaryEngineIsReadWithItsFirstThreeSingularPoints) {
    primary::FtrSet features;
    features.addMinutia({-5, 20, 0, 0, 9});    // an ending that points right
    features.addMinutia({40, 300, 60, 1, 9});  // a bifurcation that points down
    for (int i = 0; i < 5; ++i) features.addSingularPoint(10 + i, 30, 180, 1);

    for (const bool withDeviations : {false, true}) {
        primary::ExtractParams options;
        options.tplQualityBytes = withDeviations;
        Bytes tpl(primary::kMaxCompactTplSize);
        tpl.resize(primary::encodeCompactTpl(features, tpl, options));
        ASSERT_EQ(compactTplAt(tpl.data()).size(), tpl.size());

        FtrRecord read;
        readCompactTpl(tpl, read);
        EXPECT_EQ(read.header, foreignHeader(400, 400, 500, 3, 2));
        EXPECT_EQ(read.minutiae[0], (FtrMinu{-5, 20, 60, 32, 1}));
        EXPECT_EQ(read.minutiae[1], (FtrMinu{40, 300, 0, 32, 2}));
        EXPECT_EQ(read.cores[2], (FtrCore{12, 30, 120, 32, 3}));
        EXPECT_EQ(read.deltas[0], FtrDelta{});
        EXPECT_EQ(codeThrownBy([&] { readCompactTpl(std::span{tpl}.first(20), read); }), 15);
    }
}

TEST(CompactTemplate, WithMoreThan200MinutiaeStillFindsItsCores) {
    const Bytes tpl = joined({{2, 0, 0x00, 0x08, 0x80, 44, 1}, Bytes(300 * 4), {1, 0, 0, 0x20, 0}});
    FtrRecord read;
    readCompactTpl(compactTplAt(tpl.data()), read);
    EXPECT_EQ(read.header.minuCount, 200);
    EXPECT_EQ(read.cores[0].x, 1);
}

}  // namespace
}  // namespace tevKNL
