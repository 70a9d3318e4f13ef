#include "common/crc8.h"

#include <array>

namespace common {
namespace {

constexpr std::array<uint8_t, 256> buildCrc8Table() {
    unsigned polynomial = 0;
    for (const int exponent : {0, 2, 4, 6, 7}) polynomial |= 1U << exponent;

    std::array<uint8_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80) != 0 ? (crc << 1) ^ polynomial : crc << 1;
        table[byte] = static_cast<uint8_t>(crc);
    }
    return table;
}

constexpr auto kCrc8Table = buildCrc8Table();

}  // namespace

uint8_t Crc8::update(uint8_t byte) { return m_value = kCrc8Table[m_value ^ byte]; }

uint8_t Crc8::update(ByteSpan bytes) {
    for (const uint8_t byte : bytes) update(byte);
    return m_value;
}

}  // namespace common
