#pragma once

#include <cstdint>

#include "image_library/image_view.h"

namespace imgStd {

/// Rows `top` to `bottom` - 1 of columns `left` to `right` - 1.
struct RoiRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    [[nodiscard]] constexpr int width() const { return right - left; }
    [[nodiscard]] constexpr int height() const { return bottom - top; }
    [[nodiscard]] constexpr bool empty() const { return width() <= 0 || height() <= 0; }
    [[nodiscard]] constexpr bool contains(int y, int x) const {
        return y >= top && y < bottom && x >= left && x < right;
    }

    /// The rectangle without a frame of `margin` pixels.
    [[nodiscard]] constexpr RoiRect inset(int margin) const {
        return {left + margin, top + margin, right - margin, bottom - margin};
    }

    friend constexpr bool operator==(const RoiRect&, const RoiRect&) = default;
};

/// Columns `begin` to `end` - 1 of row `y`.
struct Run {
    int y = 0;
    int begin = 0;
    int end = 0;

    [[nodiscard]] constexpr int length() const { return end - begin; }
};

/// Calls `visit(y, x)` for each position of the area in reading order.
template <typename Visit>
void forEachPosition(RoiRect area, Visit visit) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) visit(y, x);
    }
}

// The area of each function below must lie inside the image.

inline int64_t sumOfRect(ConstImage image, RoiRect area) {
    int64_t sum = 0;
    forEachPosition(area, [&](int y, int x) { sum += image[y][x]; });
    return sum;
}

/// The mean, rounded down, of an area that is not empty.
inline uint8_t meanOfRect(ConstImage image, RoiRect area) {
    return static_cast<uint8_t>(sumOfRect(image, area) / area.width() / area.height());
}

/// Replaces each pixel by `map(pixel)`.
template <typename Map>
void mapPixels(Image image, RoiRect area, Map map) {
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* pixels = image[y];
        for (int x = area.left; x < area.right; ++x) pixels[x] = map(pixels[x]);
    }
}

inline void fillRect(Image image, RoiRect area, uint8_t value) {
    mapPixels(image, area, [value](uint8_t) { return value; });
}

}  // namespace imgStd
