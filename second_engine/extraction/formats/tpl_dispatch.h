#pragma once

#include "common/bytes.h"
#include "second_engine/common/ftr_record.h"

/// Writing a record in any of the four template formats, and reading whichever of them a template is in.
namespace tevKNL {

/// Writes the record in a FeatureFormat and returns 0. `out` holds 512 bytes for the 'C' formats, and what
/// tplPSMaxSize says for 'PS'; `length` may be null.
///
/// Returns 20 for a null `out`. Throws imgStd::CLogicError 20 for a null record or any other format.
uint32_t packTpl(const FtrRecord* record, uint32_t sizeCode, uint32_t format, uint8_t* out, uint32_t* length);

/// Reads a template into an empty record. Throws imgStd::CLogicError 20 when its first bytes are those of no
/// format, and what that format's reader throws.
void unpackTpl(common::ByteSpan tpl, FtrRecord& record);

/// The same for a template that is as long as its header says. Returns 0, or 20 for a null argument.
uint32_t unpackTpl(const uint8_t* tpl, FtrRecord* record);

/// The bytes that begin at `start`, as far as their own header says they go.
common::ByteSpan tplAt(const uint8_t* start);

}  // namespace tevKNL
