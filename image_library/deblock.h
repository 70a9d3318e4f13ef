#pragma once

#include "image_library/image_view.h"

namespace imgStd {

/// Copies the image and softens the steps at the right and bottom edges of its 8 x 8 blocks, except for the
/// blocks of the last block row and column. Throws `kBadArgument` unless both images are of one size.
void deblock8x8(ConstImage src, Image dst);

/// Whether either side of an edge is uneven, given two pixels before it and two after it.
bool blockEdgeNotFlat(int outerBefore, int before, int after, int outerAfter);

/// Spread the step between (row, col) and the pixel to its right (Vert) or below it (Horz) over two (Weak)
/// or three (Strong) pixels on each side, which the caller keeps inside both images.
void deblockVertWeak(ConstImage src, Image dst, int row, int col);
void deblockVertStrong(ConstImage src, Image dst, int row, int col);
void deblockHorzWeak(ConstImage src, Image dst, int row, int col);
void deblockHorzStrong(ConstImage src, Image dst, int row, int col);

}  // namespace imgStd
