#pragma once

#include <cstdint>
#include <span>

#include "primary_engine/extraction/formats/tagged_tpl.h"

/// From a small image to a packed block template. Images are `width` x `height` grey pixels at about 500 dpi,
/// row after row, 0 black. A template is a buffer of kTaggedTplSize (750) bytes.
namespace primary {

constexpr int32_t kMaxSmallImageSide = 400;

/// Clears `out`, writes the template of `image` to it, and replaces the image by its smoothed ridges.
///
/// Returns 100 times the length of the template plus the number of its minutiae. A template with a singular
/// point may have too few minutiae to match anything. -31: neither a singular point nor three minutiae.
/// -21: out of memory, and the image is unchanged. Nothing is touched with -1 (a null pointer) and -41 (a
/// side outside 0..400).
int32_t DevAlgExtractTagged(uint8_t* image, int32_t width, int32_t height, uint8_t* out);

/// Other names of DevAlgExtractTagged.
int32_t DevAlgExtractTagged2(uint8_t* image, int32_t width, int32_t height, uint8_t* out);
int32_t DevAlgExtractTagged3(uint8_t* image, int32_t width, int32_t height, uint8_t* out);

/// DevAlgExtractTagged for arguments that have passed its checks.
int32_t extractTaggedFtrSet(uint8_t* image, int32_t width, int32_t height,
                            std::span<uint8_t, kTaggedTplSize> out);

}  // namespace primary
