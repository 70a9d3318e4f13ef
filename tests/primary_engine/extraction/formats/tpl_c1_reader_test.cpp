/*
 * Converts a handmade 512-byte template to the compact form, then alters one byte or the size to
 * check the result code and the reported finger.
 */
#include "primary_engine/extraction/formats/tpl_c1_reader.h"

#include <gtest/gtest.h>

#include "primary_engine/common/result_codes.h"
#include "tests/support/feature_sets.h"

namespace primary {
namespace {

using common::Bytes;

/// Finger 6, a core in the second slot, and minutiae at 0, 90, 359 and an impossible 511 degrees.
Bytes sampleTpl() {
    Bytes tpl(512);
    common::ByteWriter out{tpl};
    out.bytes(Bytes{'C', 1, 0, 7, 1, 6}).seek(19).u8(4).seek(22);
    out.bytes(Bytes{0, 0, 0xFE, 90, 44, 0x11, 0, 0, 0xFE});
    // The two lowest bits of the fourth byte extend y and the angle to nine bits: 44 + 256 = 300
    // and 103 + 256 = 359.
    out.bytes(Bytes{10, 20, 0, 0xFC, 255, 44, 90, 0xFD, 30, 40, 103, 0xFE, 50, 60, 255, 0xFE});
    return tpl;
}

TEST(TplC1Reader, ConvertsCoresAndMinutiae) {
    Bytes tpl(kMaxDefaultCompactTplSize);
    int length = 0;
    uint8_t finger = 0;
    ASSERT_EQ(tplC1ToCompactTpl(sampleTpl(), tpl, length, finger), kOk);
    FtrSet features;
    EXPECT_EQ(decodeCompactTpl(tpl, features), length);
    EXPECT_EQ(finger, 6);
    // Angles turn the opposite way to directions, so 90 degrees become 180 of 240. 511 wraps to
    // 151, which is 209 the other way round, and 209 * 240 / 360 gives 139.
    EXPECT_EQ(support::minutiaeOf(features),
              (std::vector<FtrMinutia>{{10, 20, 0}, {255, 300, 180}, {30, 40, 1}, {50, 60, 139}}));
    EXPECT_EQ(std::tuple(features.sgCount, features.sgX[0], features.sgY[0]), std::tuple(1, 90, 300));
}

TEST(TplC1Reader, ChecksMagicStatusCountAndLength) {
    // Four records end after 31 + 16 = 47 bytes, so 46 are too few. A count of 255 must be
    // limited, since its records alone would need 1020 bytes. The finger is set once magic and
    // status pass, so later refusals still report 6.
    const struct {
        int offset, value, size, code, finger;
    } cases[] = {{0, 'D', 512, kInvalidTemplate, 0},
                 {4, 2, 512, kNoFeatureData, 0},
                 {19, 0, 512, kInvalidTemplate, 6},
                 {19, 255, 511, kOk, 6},
                 {19, 4, 46, kInvalidTemplate, 6}};
    for (const auto& c : cases) {
        Bytes source = sampleTpl();
        source[c.offset] = static_cast<uint8_t>(c.value);
        source.resize(c.size);
        Bytes tpl(kMaxDefaultCompactTplSize);
        int length = 0;
        uint8_t finger = 0;
        EXPECT_EQ(tplC1ToCompactTpl(source, tpl, length, finger), c.code) << c.offset << ' ' << c.value;
        EXPECT_EQ(finger, c.finger);
    }
}

}  // namespace
}  // namespace primary
