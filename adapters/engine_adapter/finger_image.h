#pragma once

#include <optional>

#include "common/bytes.h"

namespace adapter {

/// The image inside a sample.
struct FingerImage {
    int width;
    int height;
    int dpi;
    common::ByteSpan pixels;  ///< width x height grey levels, in the sample's own memory.
};

/// Finds the ANSI INCITS 381 finger image in a WINBIO_BIR. Nothing when the sample is laid out in any other
/// way, or when one of its sizes promises more bytes than there are.
std::optional<FingerImage> readFingerImage(common::ByteSpan sample);

}  // namespace adapter
