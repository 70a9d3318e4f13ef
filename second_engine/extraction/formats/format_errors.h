#pragma once

#include "common/byte_writer.h"
#include "image_library/logic_error.h"

namespace tevKNL {

/// Throws imgStd::CLogicError 15 for bytes that are not what their format allows or the record can hold.
inline void requireWellFormed(bool condition) {
    if (!condition) imgStd::throwEngineError(imgStd::kBadTemplateHeader);
}

/// Throws imgStd::CLogicError 21 for a template that disagrees with its own checksum or totals.
inline void requireIntact(bool condition) {
    if (!condition) imgStd::throwEngineError(imgStd::kNoUsableContent);
}

/// Throws imgStd::CLogicError 20 when the output was too small for what has been written.
inline void requireRoom(const common::ByteWriter& out) {
    if (!out.ok()) imgStd::throwEngineError(imgStd::kInvalidParameter);
}

}  // namespace tevKNL
