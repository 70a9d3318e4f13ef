#include "adapters/engine_adapter/tpl_record.h"

#include <algorithm>
#include <array>

#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/sensor_mode.h"
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/crc8.h"
#include "primary_engine/extraction/formats/compact_tpl.h"

namespace adapter {
namespace {

using common::ByteReader;
using common::ByteSpan;

constexpr std::array<uint8_t, 3> kMagic{'V', 'X', 'M'};
constexpr std::array<uint8_t, 3> kVersion{0x01, 0x20, 0x00};
constexpr size_t kReservedBytes = 30;

/// 0 unless the payload is a compact template that holds such a count.
uint8_t singularPointCount(ByteSpan payload) {
    ByteReader in{payload};
    const uint8_t flags = in.u8();
    if (flags >= primary::kCompactFlagsLimit || (flags & 2) == 0) return 0;
    const size_t minutiae = in.seek(5).u16le();
    return in.skip(minutiae * ((flags & 1) != 0 ? 5 : 4)).u8();
}

}  // namespace

uint8_t tplRecordCrc8(ByteSpan bytes) { return common::crc8(bytes); }

bool TplRecord::isIntact() const {
    return ByteReader{m_bytes}.seek(kLengthOffset).u16be() <= payloadArea().size() &&
           tplRecordCrc8(m_bytes.first(m_bytes.size() - 1)) == m_bytes.back();
}

void _AdapterQUORVEXFormatKorrin(ByteSpan payload, uint8_t callerByte, uint8_t quality,
                                 common::MutableByteSpan record) {
    const CallTrace trace{"Entered.", "Exit."};
    const bool largeSensor = record.size() == kLargeSensorMode.g_nTplRecordSize;
    const size_t capacity = TplRecord{record}.payloadArea().size();
    const ByteSpan stored = payload.first(std::min(payload.size(), capacity));

    common::ByteWriter out{record};
    out.bytes(kMagic).u8(largeSensor ? 2 : 3).bytes(kVersion);
    out.u8(callerByte).u8(quality).fill(kReservedBytes, 0xFF);
    out.u8(ByteReader{stored}.seek(5).u8()).u8(largeSensor ? singularPointCount(stored) : 0);
    out.u16be(stored.size()).bytes(stored).fill(capacity - stored.size(), 0);
    out.u8(tplRecordCrc8(record.first(out.position())));
}

}  // namespace adapter
