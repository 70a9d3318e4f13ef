#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/smoothing_kernels.h"

namespace primary {

/// One pass of smoothing along the ridges, in place, one row at a time from the top. Every result is the
/// weighted mean, rounded down, of those pixels under the kernel that lie in the image, as they were before
/// the pass.
class LineSmoother {
public:
    explicit LineSmoother(RowImage& image);

    /// Moves on to the next row, whose orientations are those of `cells`.
    void nextRow(const uint8_t* cells);

    /// Smooths the pixels `from` .. `to` - 1 of the current row.
    void smooth(int from, int to);

private:
    /// Where a kernel's two blocks and their mirror images start in the ring, from the pixel being smoothed.
    struct BlockOffsets {
        std::array<int32_t, 2> block;
        std::array<int32_t, 2> mirror;
    };

    uint32_t* stripAt(int top);
    void addStrip(int top);
    void weighPixels(int from, int to);
    [[nodiscard]] uint32_t weightInside(int x) const;

    RowImage& m_image;
    int m_stride;
    int m_y = -1;

    /// A strip holds four rows of the image, with each column's four pixels in one word, so that any 4 x 4
    /// block is one load. Outside the image it is 0. The ring holds the last strips twice over, so that they
    /// always follow one another.
    std::vector<uint32_t> m_strips;
    PerOrientation<BlockOffsets> m_offsets{};
    std::vector<uint8_t> m_blankRow;
    std::vector<uint8_t> m_orientations;
    std::vector<uint32_t> m_weightedSums;
};

}  // namespace primary
