/*
 * Provides a test image with one byte per pixel, stored row after row without padding. The
 * generated pictures and the cut-out windows all go through `painted`, which asks a callable for
 * each pixel, while `fill` and `paste` change a canvas in place and return it for chaining. The
 * conversions to the image library's types hand over a pointer to the canvas's own pixels, so the
 * canvas must outlive their use.
 */
#pragma once

#include <cmath>
#include <numbers>
#include <random>

#include "common/bytes.h"
#include "image_library/fixed_math.h"
#include "image_library/region.h"

namespace support {

/// An image that owns its pixels, for the stages of the second engine's extractor.
class Canvas {
public:
    Canvas(int rows, int cols, uint8_t value = 0)
        : m_rows{rows}, m_cols{cols}, m_pixels(rows * cols, value) {}

    template <typename PixelAt>
    static Canvas painted(int rows, int cols, PixelAt pixelAt) {
        Canvas canvas{rows, cols};
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) canvas[y][x] = static_cast<uint8_t>(pixelAt(y, x));
        }
        return canvas;
    }

    /// Random values below `limit`.
    static Canvas noise(int rows, int cols, unsigned seed, unsigned limit = 256) {
        std::mt19937 random{seed};
        // `painted` asks row by row, so a seed fixes the whole picture. `limit` must be 1 to 256:
        // zero would divide by zero, and larger values would wrap in the cast to a byte.
        return painted(rows, cols, [&](int, int) { return random() % limit; });
    }

    /// Straight ridges of an orientation 0..119.
    static Canvas grating(int rows, int cols, int orientation, double period) {
        const double angle = orientation * std::numbers::pi / 120;
        return painted(rows, cols, [&](int y, int x) {
            // Distance at right angles to the ridges. Orientation 0 leaves just y, giving
            // horizontal ridges; 60 is a quarter turn and gives vertical ones.
            const double across = y * std::cos(angle) - x * std::sin(angle);
            // Stays within 28.5 to 228.5, so the cast to a byte only drops the fraction. With
            // orientation 0 and period 8, row 0 gives 128.5 + 100 * sin(pi / 16), stored as 148.
            return 128.5 + 100 * std::sin(2 * std::numbers::pi * (across + 0.25) / period);
        });
    }

    Canvas& fill(imgStd::RoiRect area, uint8_t value) {
        imgStd::fillRect(*this, area, value);
        return *this;
    }

    Canvas& paste(imgStd::ConstImage picture, imgStd::Point corner) {
        for (int y = 0; y < picture.rows(); ++y)
            std::ranges::copy(picture.row(y), (*this)[corner.y + y] + corner.x);
        return *this;
    }

    [[nodiscard]] Canvas window(imgStd::Point corner, int rows, int cols) const {
        // The window must lie inside this canvas, as the indexing checks no bounds.
        return painted(rows, cols, [&](int y, int x) { return (*this)[corner.y + y][corner.x + x]; });
    }

    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] int cols() const { return m_cols; }
    [[nodiscard]] uint8_t* data() { return m_pixels.data(); }
    [[nodiscard]] const uint8_t* data() const { return m_pixels.data(); }
    uint8_t* operator[](int y) { return data() + y * m_cols; }
    const uint8_t* operator[](int y) const { return data() + y * m_cols; }
    operator imgStd::Image() { return {data(), m_rows, m_cols}; }
    operator imgStd::ConstImage() const { return {data(), m_rows, m_cols}; }

    // Compares the dimensions too, so 2 x 8 and 4 x 4 canvases with equal bytes differ.
    bool operator==(const Canvas&) const = default;

private:
    int m_rows;
    int m_cols;
    common::Bytes m_pixels;
};

}  // namespace support
