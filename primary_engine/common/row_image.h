#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "primary_engine/common/geometry.h"

namespace primary {

/// An 8-bit image that owns its pixels: one block, row after row from the top, without padding.
///
/// Making or copying one can throw std::bad_alloc. Assigning to an image of the same size allocates nothing.
class RowImage {
public:
    RowImage() = default;

    /// A negative side counts as 0.
    RowImage(int width, int height, uint8_t fill = 0)
        : m_width{std::max(width, 0)}, m_height{std::max(height, 0)}, m_pixels(offsetOf(m_height), fill) {}

    /// A copy of the `width` x `height` pixels at `flat`.
    static RowImage copyOf(const uint8_t* flat, int width, int height) {
        RowImage image{width, height};
        std::copy_n(flat, image.m_pixels.size(), image.m_pixels.begin());
        return image;
    }

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

    /// Whether `p` lies in the image with at least `margin` pixels between it and every edge.
    [[nodiscard]] bool contains(Point p, int margin = 0) const {
        return p.x >= margin && p.x < m_width - margin && p.y >= margin && p.y < m_height - margin;
    }

    /// Row `y`, so that a pixel is `image[y][x]`.
    uint8_t* operator[](int y) { return m_pixels.data() + offsetOf(y); }
    const uint8_t* operator[](int y) const { return m_pixels.data() + offsetOf(y); }

    uint8_t& operator[](Point p) { return (*this)[p.y][p.x]; }
    uint8_t operator[](Point p) const { return (*this)[p.y][p.x]; }

    [[nodiscard]] std::span<uint8_t> pixels() { return m_pixels; }
    [[nodiscard]] std::span<const uint8_t> pixels() const { return m_pixels; }

    friend bool operator==(const RowImage&, const RowImage&) = default;

private:
    [[nodiscard]] size_t offsetOf(int y) const { return static_cast<size_t>(y) * m_width; }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

/// Calls `visit(point)`, row by row, for the pixels of `image` at most `radius` from `centre` along each
/// axis.
template <typename Visit>
void forEachAround(const RowImage& image, Point centre, int radius, Visit visit) {
    const int right = std::min(centre.x + radius, image.width() - 1);
    const int bottom = std::min(centre.y + radius, image.height() - 1);
    for (int y = std::max(centre.y - radius, 0); y <= bottom; ++y) {
        for (int x = std::max(centre.x - radius, 0); x <= right; ++x) visit(Point{x, y});
    }
}

}  // namespace primary
