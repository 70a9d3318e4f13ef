#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/pixel_math.h"

/// Sums over square windows, one row of an image at a time from the top. A window is clipped to the image.
namespace primary {

/// The number of pixels in a window that no edge clips.
constexpr int64_t windowArea(int64_t radius) { return (2 * radius + 1) * (2 * radius + 1); }

/// The windows around the pixels of one row. Valid until the next row is asked for.
struct WindowRow {
    const uint32_t* totalBefore;   ///< Running totals along the row, at each window's left edge...
    const uint32_t* totalThrough;  ///< ...and at its right edge.
    const int32_t* widths;
    int32_t height;

    [[nodiscard]] int32_t sum(int x) const { return static_cast<int32_t>(totalThrough[x] - totalBefore[x]); }
    [[nodiscard]] int32_t area(int x) const { return widths[x] * height; }
    [[nodiscard]] int32_t mean(int x) const { return quotient(sum(x), area(x)); }
};

/// Windows of any radius at the same cost per pixel. A window's sum must stay below 2^31.
///
/// It takes each row's values once, before the windows of the row above are handed out, and keeps them as
/// long as it needs them. So a filter may write its result over the image that it reads.
class WindowSums {
public:
    using Value = int16_t;  ///< 0..4095

    WindowSums(const RowImage& sizeOf, int radius);

    /// Moves on one row. `fillRow(y, values)` is called to write the values of each row as it is needed.
    template <typename FillRow>
    WindowRow next(FillRow fillRow) {
        for (const int needed = std::min(m_y + m_radius + 2, m_height); m_filled < needed; ++m_filled) {
            fillRow(m_filled, valuesOf(m_filled));
        }
        return moveDown();
    }

    /// Moves on one row, summing the pixels of `image`.
    WindowRow next(const RowImage& image);

private:
    Value* valuesOf(int y);
    WindowRow moveDown();

    int m_width;
    int m_height;
    int m_radius;
    int m_stride;
    int m_ringRows;
    int m_y = 0;
    int m_filled = 0;
    std::vector<Value> m_ring;       ///< The last rows' values, and one row of zeros for those outside.
    std::vector<uint32_t> m_totals;  ///< Modulo 2^32, and continued flat for a radius beyond either edge.
    std::vector<int32_t> m_widths;
};

/// The windows of radius 1, which fit 16 bits and need no running totals. Here too a row of the image may be
/// overwritten once its sums have been handed out.
class Sums3x3 {
public:
    explicit Sums3x3(const RowImage& image);

    /// The sums of the next row, valid until the next call.
    const uint16_t* next();

private:
    void sumAcross(int y, std::vector<uint16_t>& sums) const;

    const RowImage& m_image;
    int m_y = 0;
    std::vector<uint16_t> m_above, m_level, m_below, m_sums;
};

}  // namespace primary
