#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/alg_context.h"

namespace primary {

/// Compares two templates of any of these formats: CompactTpl, ISO or ANSI minutia record, DualTpl, the
/// small-sensor library's 'O' template, or a "VXM" record that holds one of them. An 'O' template scores 0
/// against any other format.
///
/// Reads nothing outside the spans, whatever they hold; bytes after a template are ignored. Returns the
/// score (0 and up; above 48 is a match), or:
/// - kNullTemplate, kNoContext;
/// - kInvalidTemplate for a template that cannot be decoded safely, kUnsupportedFormat for any other format;
/// - kComparisonFailed when memory is short or a gallery is loaded;
/// - a negative code of the small-sensor library.
int DevAlgVerify(common::ByteSpan first, common::ByteSpan second, AlgContext* context);

/// The same for callers that state no lengths: each template must be as long as its own header says.
int DevAlgVerify(const uint8_t* first, const uint8_t* second, AlgContext* context);

}  // namespace primary
