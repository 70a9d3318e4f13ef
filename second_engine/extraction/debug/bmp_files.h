#pragma once

#include <cstdint>

#include "image_library/image_view.h"

/// Grey BMP files of one fixed layout: 1078 bytes of header and palette, then one byte a pixel.
namespace tevKNL {

/// Writes a 500 dpi file whose width is the image's, padded with black to a multiple of 4. A file that
/// cannot be created is skipped.
void saveBmp(imgStd::ConstImage image, const char* path);

enum class RowOrder { kAsStored, kFlipped };

/// Reads `height` unpadded rows of `width` pixels into `rows`, without looking at the file's header.
/// Returns 0, or -1 with nothing written when the file cannot be opened (which it says on the standard error
/// stream) or is too short, or when the size is not positive or needs a file above 641,128 bytes.
int32_t loadBmpRows(const char* path, int32_t width, int32_t height, RowOrder order, uint8_t* const* rows);

/// Clears `destination` and places `source` in it with its top left corner at `column`, `firstRow`. What
/// falls outside is left out. Does nothing when either image is null.
void copyBufferToRows(imgStd::ConstImage source, int column, int firstRow, imgStd::Image destination);

}  // namespace tevKNL
