/*
 * Pins the byte layout of an empty FtrRecord, both as constructed and after Reset. The expected
 * bytes are built by hand and compared through bit_cast, so a moved field or a changed default
 * shows up.
 */
#include "second_engine/common/ftr_record.h"

#include <bit>

#include <gmock/gmock.h>

namespace tevKNL {
namespace {

using RecordBytes = std::array<uint8_t, sizeof(FtrRecord)>;

RecordBytes emptyRecord(uint8_t unwritten) {
    std::vector<uint8_t> bytes(34);
    bytes[19] = bytes[20] = 7;
    // These bytes and the last one of each 8-byte entry below are left alone by Reset: they stay
    // 0xAB in the noise case and are 0 in a new record.
    bytes[26] = bytes[27] = bytes[33] = unwritten;
    const auto append = [&](int times, const std::vector<uint8_t>& entry) {
        for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), entry.begin(), entry.end());
    };
    append(3, {0, 0, 0, 0, 255, 0, 4, 4});
    append(3, {0, 0, 0, 0, 255, 255, 255, 0, 3, 3});
    append(200, {0, 0, 0, 0, 255, 0, 5, unwritten});
    append(1024, {0, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int minutia = 0; minutia < 200; ++minutia) {
        append(32, {200});
        append(32, {15});
    }
    RecordBytes record{};
    std::ranges::copy(bytes, record.begin());
    return record;
}

TEST(FeatureRecord, StartsEmptyAndResetEmptiesAllButTheReservedBytes) {
    EXPECT_EQ(std::bit_cast<RecordBytes>(FtrRecord{}), emptyRecord(0));

    RecordBytes noise{};
    noise.fill(0xAB);
    auto record = std::bit_cast<FtrRecord>(noise);
    record.Reset();
    EXPECT_EQ(std::bit_cast<RecordBytes>(record), emptyRecord(0xAB));
}

}  // namespace
}  // namespace tevKNL
