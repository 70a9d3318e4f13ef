#pragma once

#include "common/bytes.h"
#include "primary_engine/common/result_codes.h"

namespace primary {

enum class TplFormat {
    kTplRecord = 0,  ///< The engine adapter's "VXM" record around a template.
    kCompact = 1,
    kIso = 2,
    kSecondEngine = 3,
    kAnsi = 4,
    kDual = 6,  ///< A packed block template in kDualCompactOffset bytes, then a CompactTpl.
    kSmallSensor = 7,
    kUnknown = kUnknownFormat,
};

constexpr size_t kDualCompactOffset = 512;

/// The format by the first bytes of a template. Those of a standard record must also state the right length.
TplFormat detectTplFormat(common::ByteSpan tpl);

/// The bytes that the template at `tpl` claims by its own header; none for null.
common::ByteSpan tplExtent(const uint8_t* tpl);

/// The template inside a "VXM" record; no bytes when its length field leaves the record.
common::ByteSpan tplRecordPayload(common::ByteSpan record);

}  // namespace primary
