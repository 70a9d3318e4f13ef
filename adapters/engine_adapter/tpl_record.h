#pragma once

#include "common/bytes.h"

namespace adapter {

/// A view of one template record, the unit that enrolments and stored templates are made of. Its size is
/// the sensor mode's: 512 or 5120 bytes.
///
///     0   "VXM"
///     3   kind: 2 for 512 bytes, 3 for 5120
///     4   0x01 0x20 0x00
///     7   the caller's byte
///     8   image quality, 0..100
///     9   thirty times 0xFF
///     39  byte 5 of the payload: the low byte of a compact template's minutia count
///     40  a compact template's singular-point count, in 512-byte records only
///     41  payload length, big-endian
///     43  payload, then zeros
///     last byte: CRC-8 of all the others
class TplRecord {
public:
    static constexpr size_t kLengthOffset = 41;
    static constexpr size_t kPayloadOffset = 43;

    explicit TplRecord(common::ByteSpan bytes) : m_bytes{bytes} {}

    /// The CRC holds and the payload length fits. That rules out damage, not forgery: the payload is still
    /// not to be trusted.
    [[nodiscard]] bool isIntact() const;

    /// The payload with the zeros after it.
    [[nodiscard]] common::ByteSpan payloadArea() const {
        return m_bytes.subspan(kPayloadOffset, m_bytes.size() - kPayloadOffset - 1);
    }

private:
    common::ByteSpan m_bytes;
};

/// The CRC that closes a record, over the bytes before it.
uint8_t tplRecordCrc8(common::ByteSpan bytes);

/// Fills `record` with a TplRecord of that size around `payload`, which is cut to the room there is.
void _AdapterQUORVEXFormatKorrin(common::ByteSpan payload, uint8_t callerByte, uint8_t quality,
                                 common::MutableByteSpan record);

}  // namespace adapter
