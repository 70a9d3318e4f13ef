#pragma once

#include "common/bytes.h"

namespace common {

/// CRC-8/DVB-S2, fed piece by piece: polynomial 0xD5, initial value 0, most significant bit first, no
/// final XOR.
class Crc8 {
public:
    explicit Crc8(uint8_t value = 0) : m_value{value} {}

    void reset() { m_value = 0; }

    /// Each returns the CRC of everything fed so far.
    uint8_t update(uint8_t byte);
    uint8_t update(ByteSpan bytes);

private:
    uint8_t m_value;
};

inline uint8_t crc8(ByteSpan bytes) { return Crc8{}.update(bytes); }

}  // namespace common
