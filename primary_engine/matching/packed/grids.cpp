/*
 * Scores how well two orientation grids fit and answers questions about the area they share. The
 * two percentages first count the defined cells and give 0 when too few coincide, which also keeps
 * their divisors above zero. CommonArea stores a flag per cell on construction, so that points can
 * be tested without going back to the grids.
 */
#include "primary_engine/matching/packed/grids.h"

#include <algorithm>

namespace primary::packed {
namespace {

bool isDefined(uint8_t cell) { return cell != TaggedGrid::kNone; }

// Relies on kNone being larger than every orientation, so that it wins the maximum when either
// cell lacks one.
bool bothDefined(uint8_t first, uint8_t second) { return isDefined(std::max(first, second)); }

struct DefinedCells {
    int first = 0;
    int second = 0;
    int both = 0;

    [[nodiscard]] bool overlapEnough(int factor) const {
        // Measured against the sparser grid: with 40 and 100 defined cells and factor 4, 10 shared
        // cells suffice.
        return both > 0 && both * factor >= std::min(first, second);
    }
};

DefinedCells countDefined(const TaggedGrid& first, const TaggedGrid& second) {
    DefinedCells cells;
    for (int i = 0; i < first.cellCount(); ++i) {
        cells.first += isDefined(first.ortGrid[i]);
        cells.second += isDefined(second.ortGrid[i]);
        cells.both += bothDefined(first.ortGrid[i], second.ortGrid[i]);
    }
    return cells;
}

constexpr int kFullMarks = 60;

int marksFor(uint8_t first, uint8_t second) {
    // Without branches, so that the loop over the cells is vectorised.
    const int difference = ortDiff(first, second);
    // Differences up to 4 earn 60, then 5 earns 55 and 30 earns 30; from 31 on there is nothing.
    const int marks = (difference <= 30) * (kFullMarks - (difference >= 5) * difference);
    return bothDefined(first, second) * marks;
}

}  // namespace

int gridAgreement(int factor, const TaggedGrid& first, const TaggedGrid& second) {
    const DefinedCells cells = countDefined(first, second);
    if (!cells.overlapEnough(factor)) return 0;
    int marks = 0;
    for (int i = 0; i < first.cellCount(); ++i) marks += marksFor(first.ortGrid[i], second.ortGrid[i]);
    return marks * 100 / (cells.both * kFullMarks);
}

int gridOverlap(const TaggedGrid& first, const TaggedGrid& second) {
    const DefinedCells cells = countDefined(first, second);
    return cells.overlapEnough(4) ? 200 * cells.both / (cells.first + cells.second) : 0;
}

CommonArea::CommonArea(const TaggedGrid& first, const TaggedGrid& second) : m_cellCount{first.cellCount()} {
    for (int i = 0; i < m_cellCount; ++i) m_common[i] = bothDefined(first.ortGrid[i], second.ortGrid[i]);
}

bool CommonArea::empty() const { return std::ranges::find(m_common, true) == m_common.end(); }

bool CommonArea::reaches(Point point, int reach, int columns) const {
    // The last cell whose centre, 16 * cell + 8, is at or before a coordinate.
    const auto lastUpTo = [](int coordinate) { return (coordinate - 8) >> 4; };
    // The bounds leave out centres exactly `reach` away: x = 40 with reach 16 gives column 2
    // alone, centre 40, and not 24 or 56.
    const int firstCol = std::max(lastUpTo(point.x - reach) + 1, 0);
    const int lastCol = std::min(lastUpTo(point.x + reach - 1), columns - 1);
    for (int row = std::max(lastUpTo(point.y - reach) + 1, 0); row <= lastUpTo(point.y + reach - 1); ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            const int cell = row * columns + col;
            // The row loop has no upper limit from the grid, so this test keeps the index within
            // it.
            if (cell < m_cellCount && m_common[cell]) return true;
        }
    }
    return false;
}

}  // namespace primary::packed
