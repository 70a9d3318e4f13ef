#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "image_library/containers.h"

namespace imgStd {

/// How many of the positions 0..`length` - 1 lie within `radius` of `position`.
constexpr int clippedSide(int position, int radius, int length) {
    return std::min(position, radius) + 1 + std::min(length - 1 - position, radius);
}

/// The sums over a window that slides across a grid of terms, clipped at the grid's edges, one row of
/// windows at a time. The cost of a sum does not depend on the size of the window.
///
/// `termsOfRow(y)[x]` is the term at (y, x). `Sum` is a signed type that holds the sum of any one window.
template <typename Sum, typename TermsOfRow>
class WindowSums {
    /// Running totals may wrap: the difference of two is right all the same.
    using Total = std::make_unsigned_t<Sum>;

public:
    /// The sums of one row of windows, good until the next is asked for.
    struct Row {
        const Total* before;
        const Total* through;

        Sum operator[](int x) const { return static_cast<Sum>(through[x] - before[x]); }
    };

    /// Throws `std::range_error` for a grid without columns.
    WindowSums(int rows, int cols, int radiusY, int radiusX, TermsOfRow termsOfRow)
        : m_rows{rows},
          m_cols{cols},
          m_radiusY{std::min(radiusY, rows)},
          m_radiusX{std::min(radiusX, cols)},
          m_termsOfRow{termsOfRow},
          m_columnSums{cols},
          m_totals{cols + 2 * m_radiusX + 1} {
        std::fill_n(m_columnSums.data(), cols, 0);
        std::fill_n(m_totals.data(), m_radiusX + 1, 0);
        for (int y = 0; y < m_radiusY; ++y) addRow(y);
    }

    /// Gives the rows from the top, one a call.
    Row nextRow() {
        const int entering = m_y + m_radiusY;
        const int leaving = m_y - m_radiusY - 1;
        ++m_y;
        if (entering < m_rows && leaving >= 0) {
            exchangeRows(entering, leaving);
        } else if (entering < m_rows) {
            addRow(entering);
        } else if (leaving >= 0) {
            removeRow(leaving);
        }
        totalColumns();
        return {m_totals.data(), m_totals.data() + 2 * m_radiusX + 1};
    }

private:
    void addRow(int y) {
        changeColumns([terms = m_termsOfRow(y)](int x) { return static_cast<Total>(terms[x]); });
    }

    void removeRow(int y) {
        changeColumns([terms = m_termsOfRow(y)](int x) { return -static_cast<Total>(terms[x]); });
    }

    void exchangeRows(int entering, int leaving) {
        changeColumns([in = m_termsOfRow(entering), out = m_termsOfRow(leaving)](int x) {
            return static_cast<Total>(in[x]) - static_cast<Total>(out[x]);
        });
    }

    template <typename Change>
    void changeColumns(Change change) {
        Total* sums = m_columnSums.data();
        for (int x = 0, cols = m_cols; x < cols; ++x) sums[x] += change(x);
    }

    /// Totals the column sums from the left. The totals stand still for a radius beyond both ends, which is
    /// what clips the windows there.
    void totalColumns() {
        const Total* sums = m_columnSums.data();
        Total* totals = m_totals.data() + m_radiusX + 1;
        const int cols = m_cols;
        Total total = 0;
#pragma GCC unroll 8
        for (int x = 0; x < cols; ++x) totals[x] = total += sums[x];
        std::fill_n(totals + cols, m_radiusX, total);
    }

    int m_rows;
    int m_cols;
    int m_radiusY;
    int m_radiusX;
    TermsOfRow m_termsOfRow;
    arrayPtr<Total> m_columnSums;
    arrayPtr<Total> m_totals;
    int m_y = 0;
};

}  // namespace imgStd
