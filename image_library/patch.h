#pragma once

#include <algorithm>
#include <cstdint>

#include "image_library/image_view.h"
#include "image_library/logic_error.h"
#include "image_library/region.h"

namespace imgStd {

/// How many rows and columns a patch has on either side of its middle pixel.
struct PatchSize {
    int halfRows = 0;
    int halfCols = 0;

    /// The patch takes the top left corner of its destination.
    [[nodiscard]] constexpr RoiRect area() const { return {0, 0, 2 * halfCols + 1, 2 * halfRows + 1}; }
};

/// Fills the destination of a patch, and returns the size cut down to fit it. Throws `kBadArgument` for a
/// negative size or a destination without pixels.
inline PatchSize preparePatch(Image dst, PatchSize size, uint8_t fill) {
    requireArgument(dst && dst.contains(0, 0) && size.halfRows >= 0 && size.halfCols >= 0);
    dst.fill(fill);
    return {std::min(size.halfRows, (dst.rows() - 1) / 2), std::min(size.halfCols, (dst.cols() - 1) / 2)};
}

}  // namespace imgStd
