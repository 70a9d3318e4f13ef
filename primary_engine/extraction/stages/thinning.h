#pragma once

#include "primary_engine/common/row_image.h"

namespace primary {

/// Wears the ridges of a binary image down to lines one pixel wide, in at most `passes` passes, each of which
/// takes a layer from either side. The outermost pixels of the image stay.
void thinSkeleton(RowImage& binary, int passes);

}  // namespace primary
