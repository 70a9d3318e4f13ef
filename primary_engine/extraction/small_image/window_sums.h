#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace primary::small_image {

/// How many of the `size` positions of an axis lie within `radius` of `position`.
constexpr int windowSide(int position, int radius, int size) {
    return std::min(position + radius, size - 1) - std::max(position - radius, 0) + 1;
}

/// The sums over a square window around each sample, clipped to the image, a row at a time from the top. A
/// column of the window must sum to less than 65536, and the samples must not change meanwhile.
template <typename Sample>
class WindowSums {
public:
    WindowSums(std::span<const Sample> samples, int width, int radius)
        : m_samples{samples},
          m_width{width},
          m_radius{radius},
          m_columns(width + 2 * radius + 1),
          m_sums(width) {
        for (int y = 0; y < radius; ++y) addRow(y, 1);
    }

    const uint32_t* nextRow() {
        addRow(m_y + m_radius, 1);
        addRow(m_y - m_radius - 1, -1);
        ++m_y;

        const uint16_t* leaving = m_columns.data();
        const uint16_t* entering = leaving + 2 * m_radius + 1;
        uint32_t sum = 0;
        for (const uint16_t* column = leaving; column != entering; ++column) sum += *column;
        for (uint32_t& out : m_sums) out = sum += *entering++ - *leaving++;
        return m_sums.data();
    }

private:
    void addRow(int y, int sign) {
        if (y < 0 || static_cast<size_t>(y) * m_width >= m_samples.size()) return;
        uint16_t* column = m_columns.data() + m_radius + 1;
        for (const Sample sample : m_samples.subspan(static_cast<size_t>(y) * m_width, m_width)) {
            *column = static_cast<uint16_t>(*column + sign * sample);
            ++column;
        }
    }

    std::span<const Sample> m_samples;
    int m_width;
    int m_radius;
    int m_y = 0;
    std::vector<uint16_t> m_columns;  ///< Between margins of zeros that clip the window.
    std::vector<uint32_t> m_sums;
};

}  // namespace primary::small_image
