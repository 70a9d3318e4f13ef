#include <array>
#include <cmath>

#include <gmock/gmock.h>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/const_math.h"
#include "common/crc8.h"

namespace common {
namespace {

TEST(ByteFields, AreWrittenAndReadInBothByteOrders) {
    Bytes bytes(13);
    ByteWriter out{bytes};
    out.u8(0x1FF).u16le(0x0102).u16be(0x0304).u32le(0x05060708).u32be(0xF90A0B0C);
    EXPECT_TRUE(out.ok());
    EXPECT_EQ(bytes, (Bytes{0xFF, 2, 1, 3, 4, 8, 7, 6, 5, 0xF9, 10, 11, 12}));

    ByteReader in{bytes};
    EXPECT_EQ(in.skip(1).u16le(), 0x0102);
    EXPECT_EQ(in.u16be(), 0x0304);
    EXPECT_EQ(in.u32le(), 0x05060708U);
    EXPECT_EQ(in.u32be(), 0xF90A0B0CU);
    EXPECT_EQ(in.seek(0).u8(), 0xFF);
    EXPECT_TRUE(in.ok());
}

TEST(ByteFields, AReaderThatRunsOutStaysOut) {
    const Bytes bytes{1, 2, 3};
    ByteReader in{bytes};
    EXPECT_FALSE(in.has(SIZE_MAX));
    EXPECT_EQ(in.skip(2).u16le(), 0);
    EXPECT_EQ(in.seek(0).u8(), 0);
    EXPECT_FALSE(in.ok());
}

TEST(ByteFields, AWriterDropsWhatDoesNotFit) {
    Bytes bytes(4);
    ByteWriter out{MutableByteSpan{bytes}.first(3)};
    out.fill(2, 7).u16be(0x0909).u8(9);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(bytes, (Bytes{7, 7, 0, 0}));
}

TEST(Crc8, GivesThePublishedCheckValueWholeAndInPieces) {
    const Bytes digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc8(digits), 0xBC);
    EXPECT_EQ(crc8({}), 0);

    Crc8 crc{0x55};
    crc.reset();
    crc.update(digits[0]);
    EXPECT_EQ(crc.update(ByteSpan{digits}.subspan(1)), 0xBC);
}

TEST(ConstMath, AgreesWithTheStandardLibrary) {
    for (int step = -700; step <= 700; ++step) {
        const double x = step / 100.0;
        EXPECT_NEAR(const_math::sin(x), std::sin(x), 2e-15);
        EXPECT_NEAR(const_math::cos(x), std::cos(x), 2e-15);
        EXPECT_NEAR(const_math::sqrt(x * x), std::abs(x), 2e-15);
        for (const double y : {-3.0, -0.5, 0.0, 1.0}) {
            EXPECT_NEAR(const_math::atan2(y, x), std::atan2(y, x), 2e-15);
        }
    }
}

}  // namespace
}  // namespace common
