#include "primary_engine/extraction/small_image/ridge_orientation.h"

#include <algorithm>
#include <vector>

#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/stages/orientation_estimator.h"
#include "primary_engine/extraction/stages/window_sums.h"

namespace primary::small_image {
namespace {

int meanOf(const Variations& v) { return (v[0] + v[1] + v[2] + v[3]) / 4; }

uint8_t coherenceOf(const Variations& variations) {
    const int mean = meanOf(variations);
    int spread = 0;
    for (const int variation : variations) spread += std::abs(mean - variation);
    return static_cast<uint8_t>(mean == 0 ? 0 : 40 * spread / mean);
}

/// The variation along one axis within 8 blocks of each 2 x 2 block, a row of blocks at a time. Each block
/// adds that of its first pixel.
class AxisVariation {
public:
    AxisVariation(const RowImage& image, const RowImage& blocks, int axis)
        : m_image{image}, m_axis{axis}, m_changes(image.width()), m_sums{blocks, 8} {}

    WindowRow next() {
        return m_sums.next([&](int row, WindowSums::Value* values) {
            changesAlong(m_image, 2 * row, m_axis, m_changes.data());
            for (size_t column = 0; column < (m_changes.size() + 1) / 2; ++column)
                values[column] = m_changes[2 * column];
        });
    }

private:
    const RowImage& m_image;
    int m_axis;
    std::vector<int16_t> m_changes;
    WindowSums m_sums;
};

/// Sets the orientation of each block of the finger. Returns `rate(variations)` for each of them, else 0.
template <typename Rate>
RowImage orientBlocks(RowImage& field, const RowImage& image, Rate rate) {
    const int width = image.width();
    RowImage ratings{blocksOfTwo(width), blocksOfTwo(image.height())};
    const auto along = [&](int axis) { return AxisVariation{image, ratings, axis}; };
    std::array axes{along(0), along(1), along(2), along(3)};

    for (int y = 0; y < image.height(); y += 2) {
        const std::array windows{axes[0].next(), axes[1].next(), axes[2].next(), axes[3].next()};
        uint8_t* row = field[y];
        uint8_t* rating = ratings[y / 2];
        for (int x = 0; x < width; x += 2) {
            if (row[x] != kBackground) {
                const auto straight = [&](int axis) { return windows[axis].sum(x / 2); };
                // Diagonal neighbours lie further apart, by the square root of two.
                const auto diagonal = [&](int axis) { return straight(axis) * 91 >> 7; };
                const Variations variations{straight(0), diagonal(1), straight(2), diagonal(3)};
                row[x] = static_cast<uint8_t>(calmestOrientation(variations));
                rating[x / 2] = rate(variations);
            }
            if (x + 1 < width) row[x + 1] = row[x];
        }
        if (y + 1 < image.height()) std::copy_n(row, width, field[y + 1]);
    }
    return ratings;
}

}  // namespace

int calmestOrientation(const Variations& variations) {
    const int excess = std::ranges::max(variations) - meanOf(variations);
    if (excess == 0) return kNoOrientation;

    // The ridges run between the two neighbouring axes that vary least.
    const auto along = [&](int axis) { return variations[axis % 4]; };
    int lower = 1;
    for (const int axis : {2, 3, 0}) {
        if (along(axis) + along(axis + 1) < along(lower) + along(lower + 1)) lower = axis;
    }
    const int lean = 3 * (along(lower + 2) - along(lower + 3)) - along(lower) + along(lower + 1);
    return (30 * lower + 15 - 15 * lean / (4 * excess)) % kHalfTurn;
}

RowImage estimateOrientation(RowImage& field, const RowImage& image) {
    return orientBlocks(field, image, coherenceOf);
}

void orientationFromBinary(RowImage& field, const RowImage& binary) {
    orientBlocks(field, binary, [](const Variations&) { return uint8_t{0}; });
}

TaggedGrid sampleOrtGrid(const RowImage& field) {
    constexpr int kSide = TaggedGrid::kCellSide;
    TaggedGrid grid{static_cast<uint8_t>(field.width() / kSide),
                    static_cast<uint8_t>(field.height() / kSide)};
    for (int row = 0; row < grid.gridRows; ++row) {
        for (int column = 0; column < grid.gridCols; ++column)
            grid.ortGrid[row * grid.gridCols + column] =
                field[row * kSide + kSide / 2][column * kSide + kSide / 2];
    }
    return grid;
}

}  // namespace primary::small_image
