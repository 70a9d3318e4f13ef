/*
 * Builds test images for the small-image code: from a formula per pixel, as straight ridges, by
 * painting rectangles, or from a print.
 */
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "host/print.h"
#include "primary_engine/common/row_image.h"

namespace primary::small_image {

/// An image whose pixel (x, y) is `valueAt(x, y)`.
template <typename ValueAt>
RowImage drawn(int width, int height, ValueAt valueAt) {
    RowImage image{width, height};
    for (int y = 0; y < height; ++y) {
        // The cast cuts off fractions. Floating-point values must lie within 0..255, while
        // integers may be larger and keep their low byte.
        for (int x = 0; x < width; ++x) image[y][x] = static_cast<uint8_t>(valueAt(x, y));
    }
    return image;
}

// Nothing is clipped, so the rectangle must lie inside the image.
inline void paint(RowImage& image, Point corner, Point size, uint8_t value) {
    for (int y = 0; y < size.y; ++y) std::fill_n(image[corner.y + y] + corner.x, size.x, value);
}

/// Straight grey ridges along `orientation`, `period` pixels apart.
inline RowImage waves(int width, int height, int orientation, double period = 10) {
    const double angle = orientation * std::numbers::pi / kHalfTurn;
    return drawn(width, height, [&](int x, int y) {
        // Orientation 0 leaves across = y, which gives horizontal ridges.
        const double across = y * std::cos(angle) - x * std::sin(angle);
        return 128 + 100 * std::sin(2 * std::numbers::pi * across / period + 0.3);
    });
}

inline RowImage imageOf(const host::Print& print) {
    return RowImage::copyOf(print.pixels.data(), print.width, print.height);
}

}  // namespace primary::small_image
