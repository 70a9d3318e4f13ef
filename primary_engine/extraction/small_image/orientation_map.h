#pragma once

#include <cstdint>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/row_image.h"
#include "primary_engine/common/trig_q14.h"
#include "primary_engine/extraction/stages/pixel_codes.h"

/// The stages of the small-image extractor share one `field`, an image of the print's size that tells for
/// each pixel its ridge orientation 0..119, kNoOrientation or kBackground. Until the orientation has been
/// estimated, the whole finger area is 0. All images that one stage takes have the same size.
namespace primary::small_image {

constexpr uint8_t kBackground = 255;

constexpr bool hasOrientation(int fieldValue) { return fieldValue < kHalfTurn; }

/// The offset `length` pixels along `dir`. Both coordinates are rounded down, so the opposite direction does
/// not give the opposite offset.
inline Point stepAlong(int dir, int length) {
    return {cosTableQ14[dir] * length >> 14, sinTableQ14[dir] * length >> 14};
}

/// The direction halfway between two others, the short way round.
constexpr int meanDir(int a, int b) {
    const int mean = (a + b) / 2;
    return a - b > kHalfTurn || b - a > kHalfTurn ? oppositeDir(mean) : mean;
}

/// Of the two directions that run along `orientation`, the one nearer to `dir`.
constexpr int alongOrientation(int orientation, int dir) {
    return dirDiff(orientation, dir) <= kQuarterTurn ? orientation : oppositeDir(orientation);
}

constexpr int dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

/// The 2 x 2 blocks along a side; the last one of an odd side is cut.
constexpr int blocksOfTwo(int side) { return (side + 1) / 2; }

inline Point centreOf(const RowImage& image) { return {image.width() / 2, image.height() / 2}; }

}  // namespace primary::small_image
