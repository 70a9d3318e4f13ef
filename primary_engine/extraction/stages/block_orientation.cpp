/*
 * Estimates one ridge orientation and its uncertainty for each whole block of a grey image. The
 * grey-level changes along several axes are summed per block, then averaged over the block and its
 * neighbours, which steadies the estimate. cleanBlockMask works on the finished maps and turns
 * blocks with too few reliable ones around them into background.
 */
#include "primary_engine/extraction/stages/block_orientation.h"

#include <numeric>
#include <vector>

#include "primary_engine/extraction/ftr_set.h"
#include "primary_engine/extraction/stages/orientation_estimator.h"

namespace primary {
namespace {

constexpr int kBlockSize = FtrOrtMap::kBlockSize;

using AxisSums = std::array<int64_t, kAxisCount>;

/// The change of grey level within each block, row after row of the grid.
std::vector<AxisSums> changesPerBlock(const RowImage& grey, BlockGridSize grid) {
    std::vector<AxisSums> blocks(static_cast<size_t>(grid.cols) * grid.rows);
    std::vector<int16_t> changes(grey.width());
    std::vector<int16_t> columns(grey.width());
    for (int row = 0; row < grid.rows; ++row) {
        for (int axis = 0; axis < kAxisCount; ++axis) {
            // The column sums run over the rows of one block row for one axis, so they start again
            // from zero for each pair. Summing down first and across afterwards serves all blocks
            // of the row in a single pass over its pixels.
            std::ranges::fill(columns, 0);
            for (int y = row * kBlockSize; y < (row + 1) * kBlockSize; ++y) {
                changesAlong(grey, y, axis, changes.data());
                std::transform(columns.begin(), columns.end(), changes.begin(), columns.begin(),
                               std::plus<int16_t>{});
            }
            // Pixels to the right of the last whole block are in `columns` but enter no sum.
            for (int col = 0; col < grid.cols; ++col) {
                const auto first = columns.begin() + col * kBlockSize;
                blocks[row * grid.cols + col][axis] = std::accumulate(first, first + kBlockSize, 0);
            }
        }
    }
    return blocks;
}

}  // namespace

BlockGridSize blockGridSize(int width, int height) { return {width / kBlockSize, height / kBlockSize}; }

BlockMaps blockOrientation(const RowImage& grey, uint8_t contrastMin) {
    const BlockGridSize grid = blockGridSize(grey.width(), grey.height());
    const std::vector<AxisSums> changes = changesPerBlock(grey, grid);
    // Scales the minimum from a single pixel to a whole block, because the sums it is compared
    // with cover a block.
    const int contrastFloor = kBlockSize * kBlockSize * 2 * contrastMin;
    BlockMaps maps{{grid.cols, grid.rows}, {grid.cols, grid.rows}};
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            AxisSums sums{};
            int blocks = 0;
            forEachAround(maps.orientation, {col, row}, 1, [&](Point block) {
                std::ranges::transform(sums, changes[block.y * grid.cols + block.x], sums.begin(),
                                       std::plus{});
                ++blocks;
            });
            // Dividing by the number of blocks visited keeps the sums on the scale of one block. A
            // corner with 4 blocks in reach is thus held to the same contrast floor as an inner
            // block with 9.
            const auto flow = estimateFlow<int64_t>({sums[0] / blocks, perUnitStep(sums[1]) / blocks,
                                                     sums[2] / blocks, perUnitStep(sums[3]) / blocks},
                                                    contrastFloor);
            maps.orientation[row][col] = static_cast<uint8_t>(flow.orientation);
            maps.uncertainty[row][col] = static_cast<uint8_t>(flow.uncertainty);
        }
    }
    return maps;
}

void cleanBlockMask(BlockMaps& maps, uint8_t limit) {
    for (int row = 0; row < maps.orientation.height(); ++row) {
        for (int col = 0; col < maps.orientation.width(); ++col) {
            int reliable = 0;
            forEachAround(maps.uncertainty, {col, row}, 1, [&](Point block) {
                // Reads only the uncertainty while the orientation is changed, so a block turned
                // into background does not affect the ones after it.
                if (maps.uncertainty[block] < limit) ++reliable;
            });
            // Five is a majority of the nine blocks around an inner one. In a corner only four are
            // in reach, so a corner block becomes background whatever its uncertainty.
            if (reliable < 5) maps.orientation[row][col] = FtrOrtMap::kBackgroundBlock;
        }
    }
}

}  // namespace primary
