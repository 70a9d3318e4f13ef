/*
 * Checks the ISO and ANSI minutiae records and the card form made from them. A small struct pairs
 * the writer of a standard with its reader, so the same steps can run on both. Features go into a
 * record, come back as a compact template and are decoded from there.
 */
#include "primary_engine/extraction/formats/standard_records.h"

#include <gtest/gtest.h>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/result_codes.h"
#include "tests/support/feature_sets.h"

namespace primary {
namespace {

using common::Bytes;

struct Standard {
    decltype(ftrSetToIsoFmr)* write;
    decltype(isoFmrToCompactTpl)* read;
    // How many of 120 written minutiae come back through the reader.
    int minutiaeRead;

    [[nodiscard]] Bytes recordOf(const FtrSet& features) const {
        // The ANSI size serves both standards, as that record is the longer one: 44 bytes against
        // 42 for the sample.
        Bytes buffer(kMaxAnsiFmrSize);
        return {buffer.begin(), buffer.begin() + write(features, buffer.data(), 7, 400, 300)};
    }
};

constexpr Standard kIso{ftrSetToIsoFmr, isoFmrToCompactTpl, 60};
constexpr Standard kAnsi{ftrSetToAnsiFmr, ansiFmrToCompactTpl, 90};

/// A bifurcation that points up, an "other" that points right, and two minutiae that no record takes.
FtrSet sampleFeatures() {
    FtrSet features;
    features.addMinutia({300, 20, 180, FtrSet::kBifurcation});
    // An x of 1024 is still taken and 1025 is not; the width of 400 passed to the writer plays no
    // part in it.
    features.addMinutia({1024, 0, 0, 3});
    features.addMinutia({1025, 5, 0, FtrSet::kEnding});
    features.addMinutia({5, -1, 0, FtrSet::kEnding});
    return features;
}

TEST(StandardRecords, HaveThePublishedLayouts) {
    // clang-format off
    EXPECT_EQ(kIso.recordOf(sampleFeatures()), (Bytes{
        'F', 'M', 'R', 0, ' ', '2', '0', 0,  0, 0, 0, 42,
        0, 0,  1, 144, 1, 44,  0, 197, 0, 197,  1, 0,  7, 0, 100, 2,
        0x81, 44, 0, 20, 64, 100,  0x04, 0, 0, 0, 0, 100,  0, 0}));
    // The upward direction reads 45 here and 64 in the ISO record, because the two divide a
    // quarter turn into different numbers of steps.
    EXPECT_EQ(kAnsi.recordOf(sampleFeatures()), (Bytes{
        'F', 'M', 'R', 0, ' ', '2', '0', 0,  0, 44,  0, 0, 0, 0,
        0, 0,  1, 144, 1, 44,  0, 197, 0, 197,  1, 0,  7, 0, 100, 2,
        0x81, 44, 0, 20, 45, 100,  0x04, 0, 0, 0, 0, 100,  0, 0}));
    // clang-format on
}

TEST(StandardRecords, SurviveWritingAndReadingUpToTheirLimits) {
    const FtrSet features = support::randomFeatures(1, 120);
    EXPECT_EQ(kIso.recordOf(features).size(), kMaxIsoFmrSize);
    for (const Standard& standard : {kIso, kAnsi}) {
        Bytes tpl(kMaxDefaultCompactTplSize);
        int length = 0;
        ASSERT_EQ(standard.read(standard.recordOf(features), tpl, length), kOk);
        FtrSet read;
        EXPECT_EQ(decodeCompactTpl(tpl, read), length);
        EXPECT_EQ(read.ridgeRatio, 150);
        ASSERT_EQ(read.minuCount, standard.minutiaeRead);
        for (int i = 0; i < read.minuCount; ++i) {
            EXPECT_EQ(std::tie(read.minuX[i], read.minuY[i], read.minuType[i]),
                      std::tie(features.minuX[i], features.minuY[i], features.minuType[i]));
            // The 240 directions do not line up with the angle steps of a record, so converting
            // there and back may shift one by 1.
            EXPECT_LE(dirDiff(read.minuDir[i], features.minuDir[i]), 1);
        }
    }
}

TEST(StandardRecords, AreRefusedWhenCutShortOrWithoutTheirMagic) {
    for (const Standard& standard : {kIso, kAnsi}) {
        Bytes record = standard.recordOf(sampleFeatures());
        Bytes tpl(kMaxDefaultCompactTplSize);
        int length = 0;
        // Three bytes reach past the two-byte trailer into the last minutia.
        EXPECT_EQ(standard.read(Bytes(record.begin(), record.end() - 3), tpl, length), kInvalidTemplate);
        record[2] = 'S';
        EXPECT_EQ(standard.read(record, tpl, length), kBadRecord);
    }
}

TEST(CompactCard, HoldsTenthsOfAMillimetreAndIsPaddedWithZeros) {
    Bytes card(kCardBufferSize, 0xEE);
    // At 197 pixels per centimetre, x = 300 is 152 tenths of a millimetre. 1024 becomes 520, of
    // which one byte keeps 8.
    Bytes expected{152, 10, 0x80 | 16, 520 % 256, 0, 0x80};
    expected.resize(kCardBufferSize);
    const Bytes record = kIso.recordOf(sampleFeatures());
    EXPECT_EQ(isoFmrToCard(record, card.data()), 6);
    EXPECT_EQ(card, expected);
    EXPECT_EQ(isoFmrToCard(Bytes(record.begin(), record.end() - 3), card.data()), kInvalidTemplate);
    // At three bytes a minutia, 300 bytes hold 100, so 28 of the 128 are left out.
    EXPECT_EQ(ftrSetToCard(support::randomFeatures(1, 128), card.data()), 300);
}

}  // namespace
}  // namespace primary
