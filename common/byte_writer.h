#pragma once

#include <algorithm>
#include <concepts>

#include "common/bytes.h"

namespace common {

/// Writes fields into a span and never leaves it: a field that does not fit is dropped with everything
/// after it, and ok() is false. A field takes the low bits of its value.
class ByteWriter {
public:
    explicit ByteWriter(MutableByteSpan bytes) : m_bytes{bytes} {}

    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] size_t position() const { return m_position; }
    [[nodiscard]] size_t remaining() const { return m_bytes.size() - m_position; }

    ByteWriter& u8(std::integral auto value) { return littleEndian(static_cast<uint32_t>(value), 1); }
    ByteWriter& u16le(std::integral auto value) { return littleEndian(static_cast<uint32_t>(value), 2); }
    ByteWriter& u32le(std::integral auto value) { return littleEndian(static_cast<uint32_t>(value), 4); }
    ByteWriter& u16be(std::integral auto value) { return bigEndian(static_cast<uint32_t>(value), 2); }
    ByteWriter& u32be(std::integral auto value) { return bigEndian(static_cast<uint32_t>(value), 4); }

    ByteWriter& bytes(ByteSpan source) {
        const MutableByteSpan field = claim(source.size());
        std::copy_n(source.begin(), field.size(), field.begin());
        return *this;
    }

    ByteWriter& fill(size_t count, uint8_t value) {
        std::ranges::fill(claim(count), value);
        return *this;
    }

    /// Passes over `count` bytes and leaves them as they are.
    ByteWriter& skip(size_t count) {
        claim(count);
        return *this;
    }

    /// Continues at `position`, counted from the start of the span.
    ByteWriter& seek(size_t position) {
        m_position = 0;
        return skip(position);
    }

private:
    MutableByteSpan claim(size_t count) {
        m_ok = m_ok && count <= remaining();
        if (!m_ok) return {};
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    ByteWriter& littleEndian(uint32_t value, size_t size) {
        for (uint8_t& byte : claim(size)) {
            byte = static_cast<uint8_t>(value);
            value >>= 8;
        }
        return *this;
    }

    ByteWriter& bigEndian(uint32_t value, size_t size) {
        for (uint8_t& byte : claim(size)) byte = static_cast<uint8_t>(value >> (8 * --size));
        return *this;
    }

    MutableByteSpan m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace common
