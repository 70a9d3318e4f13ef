#include "primary_engine/extraction/small_image/ridge_orientation.h"

#include <algorithm>
#include <vector>

#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/window_sums.h"

namespace primary::small_image {
namespace {

int meanOf(const Variations& v) { return (v[0] + v[1] + v[2] + v[3]) / 4; }

uint8_t coherenceOf(const Variations& variations) {
    const int mean = meanOf(variations);
    int spread = 0;
    for (const int variation : variations) spread += std::abs(mean - variation);
    return static_cast<uint8_t>(mean == 0 ? 0 : 40 * spread / mean);
}

/// How much the first pixel of each 2 x 2 block differs from its neighbours at +/- `step`; 0 on the border.
std::vector<uint16_t> differencesAlong(Point step, const RowImage& image) {
    const int columns = blocksOfTwo(image.width());
    const int innerEnd = image.width() / 2;
    std::vector<uint16_t> differences(static_cast<size_t>(columns) * blocksOfTwo(image.height()));
    for (int y = 2; y < image.height() - 1; y += 2) {
        const uint8_t* centre = image[y];
        const uint8_t* ahead = image[y + step.y];
        const uint8_t* behind = image[y - step.y];
        uint16_t* out = differences.data() + static_cast<size_t>(y / 2) * columns;
        for (int column = 1; column < innerEnd; ++column) {
            const int x = 2 * column;
            out[column] = static_cast<uint16_t>(std::abs(centre[x] - ahead[x + step.x]) +
                                                std::abs(centre[x] - behind[x - step.x]));
        }
    }
    return differences;
}

/// Sets the orientation of each block of the finger and tells `visit` the block and its variations.
template <typename Visit>
void orientBlocks(RowImage& field, const RowImage& image, Visit visit) {
    const int width = image.width();
    const int columns = blocksOfTwo(width);
    const std::array differences{differencesAlong({1, 0}, image), differencesAlong({1, 1}, image),
                                 differencesAlong({0, 1}, image), differencesAlong({-1, 1}, image)};
    const auto windowOver = [&](int axis) { return WindowSums<uint16_t>{differences[axis], columns, 8}; };
    std::array windows{windowOver(0), windowOver(1), windowOver(2), windowOver(3)};

    for (int y = 0; y < image.height(); y += 2) {
        const std::array sums{windows[0].nextRow(), windows[1].nextRow(), windows[2].nextRow(),
                              windows[3].nextRow()};
        uint8_t* row = field[y];
        for (int column = 0; column < columns; ++column) {
            const int x = 2 * column;
            if (row[x] != kBackground) {
                const auto straight = [&](int axis) { return static_cast<int>(sums[axis][column]); };
                // Diagonal neighbours lie further apart, by the square root of two.
                const auto diagonal = [&](int axis) { return straight(axis) * 91 >> 7; };
                const Variations variations{straight(0), diagonal(1), straight(2), diagonal(3)};
                row[x] = static_cast<uint8_t>(orientationOf(variations));
                visit(Point{column, y / 2}, variations);
            }
            if (x + 1 < width) row[x + 1] = row[x];
        }
        if (y + 1 < image.height()) std::copy_n(row, width, field[y + 1]);
    }
}

}  // namespace

int orientationOf(const Variations& variations) {
    const int excess = std::ranges::max(variations) - meanOf(variations);
    if (excess == 0) return kUndefinedOrt;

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
    RowImage coherence{blocksOfTwo(image.width()), blocksOfTwo(image.height())};
    orientBlocks(field, image, [&](Point block, const Variations& v) { coherence[block] = coherenceOf(v); });
    return coherence;
}

void orientationFromBinary(RowImage& field, const RowImage& binary) {
    orientBlocks(field, binary, [](Point, const Variations&) {});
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
