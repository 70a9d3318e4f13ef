#pragma once

#include <cstring>
#include <type_traits>

#include "common/bytes.h"

namespace common {

/// Reads fields from bytes that cannot be trusted. It never leaves its span: a read past the end gives
/// zero (or no bytes), and from then on ok() is false.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : m_bytes{bytes} {}

    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] size_t position() const { return m_position; }
    [[nodiscard]] size_t remaining() const { return m_bytes.size() - m_position; }
    [[nodiscard]] bool has(size_t count) const { return m_ok && count <= remaining(); }

    /// The next `count` bytes, or none when fewer are left.
    ByteSpan bytes(size_t count) {
        m_ok = has(count);
        if (!m_ok) return {};
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    ByteReader& skip(size_t count) {
        bytes(count);
        return *this;
    }

    /// Continues at `position`, counted from the start of the span.
    ByteReader& seek(size_t position) {
        m_position = 0;
        return skip(position);
    }

    uint8_t u8() { return static_cast<uint8_t>(littleEndian(1)); }
    uint16_t u16le() { return static_cast<uint16_t>(littleEndian(2)); }
    uint32_t u32le() { return littleEndian(4); }
    uint16_t u16be() { return static_cast<uint16_t>(bigEndian(2)); }
    uint32_t u32be() { return bigEndian(4); }

    /// A structure of the platform, as it lies in memory.
    template <typename Object>
    Object object() {
        static_assert(std::is_trivially_copyable_v<Object>);
        Object value{};
        const ByteSpan field = bytes(sizeof value);
        if (!field.empty()) std::memcpy(&value, field.data(), sizeof value);
        return value;
    }

private:
    uint32_t littleEndian(size_t size) {
        const ByteSpan field = bytes(size);
        uint32_t value = 0;
        for (size_t i = 0; i < field.size(); ++i) value |= uint32_t{field[i]} << (8 * i);
        return value;
    }

    uint32_t bigEndian(size_t size) {
        uint32_t value = 0;
        for (const uint8_t byte : bytes(size)) value = value << 8 | byte;
        return value;
    }

    ByteSpan m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace common
