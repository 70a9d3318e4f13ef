#include "primary_engine/matching/tpl_format.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "platform/small_sensor_imports.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/formats/standard_records.h"

namespace primary {
namespace {

using common::ByteSpan;

/// detectTplFormat reads this far only in a standard record, and none of those is shorter.
constexpr size_t kLongestSignature = 30;

/// A "VXM" record is of the size that its kind says, and ends with a CRC byte.
size_t tplRecordSize(ByteSpan record) {
    constexpr size_t kKindOffset = 3;
    constexpr int kLargeKind = 3;
    return common::ByteReader{record}.seek(kKindOffset).u8() == kLargeKind ? 5120 : 512;
}

}  // namespace

TplFormat detectTplFormat(ByteSpan tpl) {
    if (tpl.empty()) return TplFormat::kUnknown;
    if (tpl[0] < kCompactFlagsLimit) return TplFormat::kCompact;
    if (isTplRecord(tpl)) return TplFormat::kTplRecord;
    if (common::startsWith(tpl, "A\x04")) return TplFormat::kDual;
    if (common::startsWith(tpl, "O")) return TplFormat::kSmallSensor;
    if (common::startsWith(tpl, "C")) return TplFormat::kSecondEngine;
    if (isIsoFmr(tpl)) return TplFormat::kIso;
    if (isAnsiFmr(tpl)) return TplFormat::kAnsi;
    return TplFormat::kUnknown;
}

ByteSpan tplExtent(const uint8_t* tpl) {
    if (!tpl) return {};
    const ByteSpan signature{tpl, kLongestSignature};
    switch (detectTplFormat(signature)) {
        case TplFormat::kTplRecord: return {tpl, tplRecordSize(signature)};
        case TplFormat::kCompact: return compactTplExtent(tpl);
        case TplFormat::kIso:
        case TplFormat::kAnsi: return fmrExtent(tpl);
        case TplFormat::kDual:
            return {tpl, kDualCompactOffset + compactTplExtent(tpl + kDualCompactOffset).size()};
        case TplFormat::kSmallSensor: return {tpl, kQvxMiniMaxTplSize};
        default: return {tpl, 1};
    }
}

ByteSpan tplRecordPayload(ByteSpan record) {
    constexpr size_t kLengthOffset = 41;
    common::ByteReader in{record.first(std::min(record.size(), tplRecordSize(record) - 1))};
    const size_t length = in.seek(kLengthOffset).u16be();
    return in.bytes(length);
}

}  // namespace primary
