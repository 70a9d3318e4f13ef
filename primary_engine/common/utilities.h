#pragma once

#include <cstdint>

#include "common/bytes.h"

/// Small services offered to callers of the small-image operations. The engine itself uses none of them.
namespace primary {

/// Sets the process-wide flag to 1, for good. Always true.
bool setEngineFlag();

/// 0 until setEngineFlag has been called.
uint32_t engineFlag();

/// Always 4098.
constexpr int engineConstant() { return 4098; }

/// Moves the centred window of a `width` x `height` image to the front of its buffer and zeroes the rest.
/// Returns 0, or -1 with the buffer untouched when the window does not fit the image or the image the buffer.
int cropCentre(common::MutableByteSpan image, int width, int height, int cropWidth, int cropHeight);

}  // namespace primary
