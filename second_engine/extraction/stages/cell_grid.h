#pragma once

#include "second_engine/extraction/stages/images.h"

/// Orientations and ridge widths are measured on cells of 3 x 3 pixels. The first cell covers rows and
/// columns 1..3, and at least two rows and columns remain behind the last.
namespace tevKNL {

constexpr int kCellPixels = 3;

/// The number of cells along a side of this many pixels.
constexpr int cellsAlong(int pixels) { return pixels / kCellPixels - 1; }

/// The first and the middle pixel of a cell.
constexpr int cellStart(int cell) { return kCellPixels * cell + 1; }
constexpr int cellCentre(int cell) { return cellStart(cell) + 1; }

/// Gives every pixel the value of its cell, and `fill` to those that belong to none.
void ZoomImage(ConstImage cells, Image pixels, uint8_t fill);

/// Gives every cell the value of its middle pixel.
void sampleCells(ConstImage pixels, Image cells);

/// Which of ortMaskAppend's images receives the result.
enum class MaskTarget { kOrientation, kMask };

/// Combines the bytes of `orientation` with the background bits of `mask`: two images of pixels, or of cells.
void ortMaskAppend(Image mask, Image orientation, MaskTarget target);

}  // namespace tevKNL
