#pragma once

#include <cstdint>

/// Small operations on a caller's grey image: `width` x `height` pixels, row after row, of any size.
namespace primary {

/// Adds one half and truncates. The result must fit an int.
constexpr int roundToInt(float value) { return static_cast<int>(value + 0.5); }

/// Copies the rectangle at (`x`, `y`), which lies in `source`, to `target` without padding. Returns 1.
int cropImage(const uint8_t* source, uint8_t* target, int sourceStride, int x, int y, int width, int height);

/// Makes the pixels below `threshold` 0 and the others 255. Returns 0.
int binarizeFlat(uint8_t* image, int threshold, int width, int height);

/// The grey level that best divides the pixels, without the outermost, into those up to it and those above
/// it, by Otsu's method. 1 when they all have the same level.
int otsuThreshold(const uint8_t* image, int width, int height);

}  // namespace primary
