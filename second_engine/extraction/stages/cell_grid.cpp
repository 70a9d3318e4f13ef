/*
 * Converts between one value per cell and one per pixel, and merges background bits into
 * orientation codes.
 */
#include "second_engine/extraction/stages/cell_grid.h"

namespace tevKNL {

void ZoomImage(ConstImage cells, Image pixels, uint8_t fill) {
    std::ranges::fill(pixels.row(0), fill);
    for (int i = 0; i < cells.rows(); ++i) {
        // Builds one pixel row per cell row and copies it to the two below. With 12 columns there
        // are 3 cells on columns 1..9, so columns 0, 10 and 11 get the fill.
        const std::span<uint8_t> top = pixels.row(cellStart(i));
        top[0] = fill;
        uint8_t* next = &top[1];
        for (const uint8_t value : cells.row(i)) next = std::fill_n(next, kCellPixels, value);
        std::fill(next, top.data() + top.size(), fill);
        for (int below = 1; below < kCellPixels; ++below)
            std::ranges::copy(top, pixels[cellStart(i) + below]);
    }
    std::fill(pixels[cellStart(cells.rows())], pixels[pixels.rows()], fill);
}

void sampleCells(ConstImage pixels, Image cells) {
    for (int i = 0; i < cells.rows(); ++i) {
        for (int j = 0; j < cells.cols(); ++j) cells[i][j] = pixels[cellCentre(i)][cellCentre(j)];
    }
}

void ortMaskAppend(Image mask, Image orientation, MaskTarget target) {
    // The result overwrites one of the inputs, which works because each element depends only on
    // its own index.
    uint8_t* const result = (target == MaskTarget::kMask ? mask : orientation).data();
    const std::span<const uint8_t> backgrounds = mask.pixels();
    const std::span<const uint8_t> codes = orientation.pixels();
    for (size_t i = 0; i < codes.size(); ++i) result[i] = codes[i] | (backgrounds[i] & kBackgroundBit);
}

}  // namespace tevKNL
