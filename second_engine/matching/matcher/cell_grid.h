#pragma once

#include <algorithm>
#include <array>

#include "second_engine/matching/matcher/geometry.h"

namespace tevKNL::matcher {

struct Cell {
    int row = 0;
    int col = 0;

    bool operator==(const Cell&) const = default;
};

inline Point cellCentre(Cell cell) {
    return {cell.col * FtrCell::kSide + FtrCell::kSide / 2, cell.row * FtrCell::kSide + FtrCell::kSide / 2};
}

/// The cell of a point, in a grid or not. Row and column 0 also take the 31 pixels before them.
inline Cell cellAt(Point point) { return {point.y / FtrCell::kSide, point.x / FtrCell::kSide}; }

/// The rounded distance of two cells of a grid, in cells.
inline int cellDistance(Cell first, Cell second) {
    return imgStd::hypotTable[std::abs(first.row - second.row)][std::abs(first.col - second.col)];
}

inline const FtrCell& cellIn(const FtrRecord& record, Cell cell) { return record.cells[cell.row][cell.col]; }
inline FtrCell& cellIn(FtrRecord& record, Cell cell) { return record.cells[cell.row][cell.col]; }

/// A rectangle of cells, to be walked row by row.
class CellRange {
public:
    struct Iterator {
        Cell cell;
        int firstCol;
        int lastCol;

        Cell operator*() const { return cell; }
        void operator++() {
            cell = cell.col < lastCol ? Cell{cell.row, cell.col + 1} : Cell{cell.row + 1, firstCol};
        }
        bool operator!=(int endRow) const { return cell.row < endRow; }
    };

    /// Both corners belong to it. It is empty when `last` lies before `first` on either axis.
    CellRange(Cell first, Cell last) : m_first{first}, m_last{last} {}

    [[nodiscard]] Iterator begin() const { return {m_first, m_first.col, m_last.col}; }
    [[nodiscard]] int end() const { return m_last.col < m_first.col ? m_first.row : m_last.row + 1; }

private:
    Cell m_first;
    Cell m_last;
};

/// The cells in use, 0..32 each way.
struct GridSize {
    int rows = 0;
    int cols = 0;

    [[nodiscard]] bool contains(Cell cell) const {
        return cell.row >= 0 && cell.row < rows && cell.col >= 0 && cell.col < cols;
    }

    [[nodiscard]] CellRange cells() const { return {{0, 0}, {rows - 1, cols - 1}}; }

    /// The cells of the grid within `reach` rows and columns of `centre`.
    [[nodiscard]] CellRange around(Cell centre, int reach) const {
        return {{std::max(centre.row - reach, 0), std::max(centre.col - reach, 0)},
                {std::min(centre.row + reach, rows - 1), std::min(centre.col + reach, cols - 1)}};
    }
};

/// The grid that a header states, as far as a record can hold it.
inline GridSize gridOf(const FtrHeader& header) {
    return {std::min<int>(header.gridRows, FtrRecord::kGridSide),
            std::min<int>(header.gridCols, FtrRecord::kGridSide)};
}

/// The cell of the grid that is nearest to a point; the first row or column where the grid has none.
inline Cell cellOf(Point point, GridSize grid) {
    const Cell cell = cellAt(point);
    return {std::max(std::min(cell.row, grid.rows - 1), 0), std::max(std::min(cell.col, grid.cols - 1), 0)};
}

/// A value for each cell of a grid. Only the cells in use are ever written or copied.
template <typename Value>
class CellGrid {
public:
    explicit CellGrid(GridSize size = {}, const Value& value = {}) : m_size{size} {
        std::fill_n(m_values.begin(), count(), value);
    }
    CellGrid(const CellGrid& other) { *this = other; }
    CellGrid& operator=(const CellGrid& other) {
        m_size = other.m_size;
        if (this != &other) std::copy_n(other.m_values.begin(), count(), m_values.begin());
        return *this;
    }

    [[nodiscard]] GridSize size() const { return m_size; }

    Value& operator[](Cell cell) { return m_values[cell.row * m_size.cols + cell.col]; }
    const Value& operator[](Cell cell) const { return m_values[cell.row * m_size.cols + cell.col]; }

private:
    [[nodiscard]] int count() const { return m_size.rows * m_size.cols; }

    GridSize m_size;
    std::array<Value, FtrRecord::kGridSide * FtrRecord::kGridSide> m_values;
};

}  // namespace tevKNL::matcher
