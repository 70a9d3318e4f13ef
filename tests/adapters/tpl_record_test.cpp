#include "adapters/engine_adapter/tpl_record.h"

#include <string_view>

#include "common/byte_writer.h"
#include "tests/adapters/adapter_fixture.h"

namespace adapter {
namespace {

Bytes recordOf(const Bytes& payload, size_t size) {
    Bytes record(size, 0xEE);
    _AdapterQUORVEXFormatKorrin(payload, 9, 77, record);
    return record;
}

/// The head of a compact template, and then bytes that hold their own offset.
Bytes compactPayload(uint8_t flags, uint8_t minutiae, size_t size) {
    Bytes payload{flags, 0, 0, 0, 0, minutiae, 0};
    while (payload.size() < size) payload.push_back(static_cast<uint8_t>(payload.size()));
    return payload;
}

TEST(TplRecord, HasItsStoredLayout) {
    const Bytes payload = compactPayload(2, 10, 388);
    Bytes expected(512);
    common::ByteWriter out{expected};
    out.bytes(Bytes{'V', 'X', 'M', 2, 0x01, 0x20, 0, 9, 77}).fill(30, 0xFF);
    out.bytes(Bytes{10, 47, 0x01, 0x84}).bytes(payload);
    reseal(expected, 0, 512);
    EXPECT_EQ(recordOf(payload, 512), expected);
    EXPECT_EQ(recordOf(payload, 5120)[3], 3);
}

TEST(TplRecord, CopiesASingularPointCountOnlyFromACompactTemplateThatHasOne) {
    EXPECT_EQ(recordOf(compactPayload(3, 10, 100), 512)[40], 57);
    EXPECT_EQ(recordOf(compactPayload(1, 10, 100), 512)[40], 0);
    EXPECT_EQ(recordOf(compactPayload(2, 10, 47), 512)[40], 0);
    EXPECT_EQ(recordOf(compactPayload('O', 10, 100), 512)[40], 0);
    EXPECT_EQ(recordOf(compactPayload(2, 10, 100), 5120)[40], 0);
    EXPECT_EQ(recordOf({}, 512)[40], 0);
}

TEST(TplRecord, CutsALongPayloadAndNoticesDamage) {
    Bytes record = recordOf(compactPayload(0, 0, 500), 512);
    EXPECT_EQ(record[41] * 256 + record[42], 468);
    EXPECT_TRUE(TplRecord{record}.isIntact());

    for (uint8_t& byte : record) {
        byte ^= 0x10;
        EXPECT_FALSE(TplRecord{record}.isIntact());
        byte ^= 0x10;
    }
    ++record[42];
    reseal(record, 0, 512);
    EXPECT_FALSE(TplRecord{record}.isIntact());
}

TEST(TplRecord, IsClosedByTheDvbS2Crc) {
    const auto crcOf = [](std::string_view text) {
        return tplRecordCrc8({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    };
    EXPECT_EQ(crcOf("123456789"), 0xBC);
    EXPECT_EQ(crcOf("abc"), 0x5A);
    EXPECT_EQ(crcOf(""), 0);
}

}  // namespace
}  // namespace adapter
