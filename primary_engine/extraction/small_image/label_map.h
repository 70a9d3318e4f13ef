#pragma once

#include <cstdint>
#include <vector>

#include "primary_engine/common/row_image.h"

namespace primary::small_image {

/// Tells the traced ridges apart.
using Label = uint16_t;
constexpr Label kUntraced = 0;

/// For each pixel of an image, the label of the ridge that was traced over it.
class LabelMap {
public:
    /// All untraced, and as large as `image`.
    explicit LabelMap(const RowImage& image) : m_width{image.width()}, m_labels(image.pixels().size()) {}

    Label& operator[](Point p) { return m_labels[p.y * m_width + p.x]; }
    Label operator[](Point p) const { return m_labels[p.y * m_width + p.x]; }

private:
    int m_width;
    std::vector<Label> m_labels;
};

}  // namespace primary::small_image
