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

/// The operations of the small-sensor library that a comparison calls.
struct SmallSensorMatcher {
    int32_t (*create)(void** handle);
    int32_t (*match)(void* handle, const uint8_t* first, int32_t reserved1, const uint8_t* second,
                     int32_t reserved2);
    void (*destroy)(void* handle);
};

/// Compares two of the library's templates, each as long as the library may read. Returns its score or its
/// negative code; a create that fails with a positive code gives kComparisonFailed, so that it cannot pass
/// for a score.
int compareSmallSensorTpls(const SmallSensorMatcher& library, common::ByteSpan first,
                           common::ByteSpan second);

}  // namespace primary
