#pragma once

#include "primary_engine/common/row_image.h"

namespace primary {

struct BlockGridSize {
    int cols;
    int rows;
};

/// The whole 16 x 16 blocks of an image. What remains on the right and at the bottom belongs to none.
BlockGridSize blockGridSize(int width, int height);

/// One pixel for each block.
struct BlockMaps {
    RowImage orientation;  ///< 0..119, kNoOrientation, or FtrOrtMap::kBackgroundBlock after cleanBlockMask.
    RowImage uncertainty;
};

/// Estimates each block's ridge flow from the block and its neighbours. A block is fully uncertain when,
/// along every axis, neighbouring pixels differ by at most `contrastMin` on average.
BlockMaps blockOrientation(const RowImage& grey, uint8_t contrastMin);

/// Keeps a block as foreground only when at least five of its 3 x 3 blocks have an uncertainty below `limit`.
void cleanBlockMask(BlockMaps& maps, uint8_t limit);

}  // namespace primary
