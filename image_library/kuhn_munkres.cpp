#include "image_library/kuhn_munkres.h"

#include <algorithm>
#include <limits>

#include "image_library/logic_error.h"

namespace imgStd {

CKuhnMunkres::CKuhnMunkres(ConstIntImage weights)
    : m_givenRows{weights.rows()}, m_size{std::max(weights.rows(), weights.cols())} {
    requireArgument(weights.rows() >= 0 && weights.cols() >= 0 && m_size <= kMaxSize);
    m_storage.alloc(m_size, m_size);
    m_weights = m_storage.rows();
    m_weights.fill(0);
    const IntImage byColumn = m_weights;
    for (int row = 0; row < weights.rows(); ++row) {
        for (int col = 0; col < weights.cols(); ++col) byColumn[col][row] = weights[row][col];
    }
    m_columns.resize(m_size);
    m_starredColumns.fill(kUnassigned);
}

void CKuhnMunkres::Solve() {
    InitLabels();
    MarkTight();
    InitialStars();
    do {
        while (AugmentDfs() == kAdvanced) {
        }
    } while (UpdateLabels() == kAdvanced);
}

std::vector<int> CKuhnMunkres::GetAssignment() const {
    std::vector<int> assignment(m_givenRows, kUnassigned);
    for (int row = 0; row < m_givenRows; ++row) {
        const int col = m_starredColumns[row];
        if (col != kUnassigned && m_weights[col][row] != 0) assignment[row] = col;
    }
    return assignment;
}

void CKuhnMunkres::InitLabels() {
    const int size = m_size;
    m_rowLabels.fill(0);
    for (int col = 0; col < size; ++col) {
        m_columns[col].label = 0;
        const int32_t* weights = m_weights[col];
        for (int row = 0; row < size; ++row) m_rowLabels[row] = std::max(m_rowLabels[row], weights[row]);
    }
}

void CKuhnMunkres::MarkTight() {
    for (int col = 0; col < m_size; ++col) {
        Column& column = m_columns[col];
        column.tightRows = {};
        for (int row = 0; row < m_size; ++row) {
            if (m_rowLabels[row] + column.label == m_weights[col][row]) column.tightRows.insert(row);
        }
        if (column.starredRow != kUnassigned && !column.tightRows.has(column.starredRow)) {
            m_starredColumns[column.starredRow] = kUnassigned;
            column.starredRow = kUnassigned;
        }
    }
}

void CKuhnMunkres::InitialStars() {
    m_starredColumns.fill(kUnassigned);
    // Giving each column its first free row yields the same stars as giving each row its first free column.
    IndexSet starredRows;
    for (int col = 0; col < m_size; ++col) {
        m_columns[col].starredRow = kUnassigned;
        const int row = m_columns[col].tightRows.firstNotIn(starredRows);
        if (row == kUnassigned) continue;
        star(row, col);
        starredRows.insert(row);
    }
}

void CKuhnMunkres::star(int row, int col) {
    m_starredColumns[row] = col;
    m_columns[col].starredRow = row;
}

CKuhnMunkres::Outcome CKuhnMunkres::AugmentDfs() {
    m_coveredRows = {};
    for (int col = 0; col < m_size; ++col) {
        if (m_columns[col].starredRow == kUnassigned && augmentFromColumn(col)) return kAdvanced;
    }
    for (Column& column : m_columns) {
        column.covered = column.starredRow != kUnassigned && !m_coveredRows.has(column.starredRow);
    }
    return kBlocked;
}

/// Finds the column a new row: a free one, or one whose own column can be found another. Covers the rows
/// that it tries.
bool CKuhnMunkres::augmentFromColumn(int col) {
    for (;;) {
        const int row = m_columns[col].tightRows.firstNotIn(m_coveredRows);
        if (row == kUnassigned) return false;
        m_coveredRows.insert(row);
        if (m_starredColumns[row] == kUnassigned || augmentFromColumn(m_starredColumns[row])) {
            star(row, col);
            return true;
        }
    }
}

CKuhnMunkres::Outcome CKuhnMunkres::AugmentBfs() {
    for (Column& column : m_columns) column.covered = false;
    Outcome outcome = kFinished;
    for (int row = 0; row < m_size; ++row) {
        if (m_starredColumns[row] == kUnassigned && !augmentFromRow(row)) outcome = kBlocked;
    }
    m_coveredRows = {};
    for (const Column& column : m_columns) {
        if (column.starredRow != kUnassigned && !column.covered) m_coveredRows.insert(column.starredRow);
    }
    return outcome;
}

/// Finds a free row the shortest chain of moves that ends in a free column. When there is none, covers the
/// columns within reach.
bool CKuhnMunkres::augmentFromRow(int row) {
    std::array<int, kMaxSize> reachedFrom{};  // The row that leads to each column.
    reachedFrom.fill(kUnassigned);
    std::array<int, kMaxSize> queue{};
    int queued = 0;
    const auto queueTightColumns = [&](int from) {
        for (int col = 0; col < m_size; ++col) {
            if (reachedFrom[col] != kUnassigned || !m_columns[col].tightRows.has(from)) continue;
            reachedFrom[col] = from;
            queue[queued++] = col;
        }
    };

    queueTightColumns(row);
    for (int next = 0; next < queued; ++next) {
        int col = queue[next];
        if (m_columns[col].starredRow != kUnassigned) {
            queueTightColumns(m_columns[col].starredRow);
            continue;
        }
        while (col != kUnassigned) {
            const int vacated = m_starredColumns[reachedFrom[col]];
            star(reachedFrom[col], col);
            col = vacated;
        }
        return true;
    }
    for (int i = 0; i < queued; ++i) m_columns[queue[i]].covered = true;
    return false;
}

CKuhnMunkres::Outcome CKuhnMunkres::UpdateLabels() {
    constexpr int32_t kNoCell = std::numeric_limits<int32_t>::max();
    const int size = m_size;

    // How far each row's nearest cell in an uncovered column is from being tight.
    std::array<int32_t, kMaxSize> slack;
    std::fill_n(slack.begin(), size, kNoCell);
    for (int col = 0; col < size; ++col) {
        if (m_columns[col].covered) continue;
        const int32_t label = m_columns[col].label;
        const int32_t* weights = m_weights[col];
        for (int row = 0; row < size; ++row)
            slack[row] = std::min(slack[row], m_rowLabels[row] + label - weights[row]);
    }
    int32_t shift = kNoCell;
    for (int row = 0; row < size; ++row) {
        if (!m_coveredRows.has(row)) shift = std::min(shift, slack[row]);
    }
    if (shift == kNoCell) return kFinished;

    // The shift loosens the cells that are covered twice and tightens the uncovered; the others stay.
    for (Column& column : m_columns) {
        if (!column.covered) continue;
        column.label += shift;
        column.tightRows.erase(m_coveredRows);
    }
    for (int row = 0; row < size; ++row) {
        if (m_coveredRows.has(row)) continue;
        m_rowLabels[row] -= shift;
        if (slack[row] != shift) continue;
        for (int col = 0; col < size; ++col) {
            if (m_rowLabels[row] + m_columns[col].label == m_weights[col][row])
                m_columns[col].tightRows.insert(row);
        }
    }
    return kAdvanced;
}

}  // namespace imgStd
