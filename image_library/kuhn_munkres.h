#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "image_library/containers.h"
#include "image_library/image_view.h"

namespace imgStd {

/// Pairs the rows of a weight matrix with its columns, one to one, for the greatest total weight.
///
/// The matrix is padded to a square with zeros. Every row and column has a label, and no weight exceeds the
/// sum of its two. A cell that reaches the sum is tight; the starred cells, all tight, are the assignment so
/// far. Of several best assignments, always the same one is found.
class CKuhnMunkres {
public:
    static constexpr int kMaxSize = 200;
    static constexpr int kUnassigned = -1;

    /// Copies the weights, which are 0..2^29; 0 means that the two may not be paired. Throws `kBadArgument`
    /// for a side above `kMaxSize`, and `std::range_error` when there are neither rows nor columns.
    explicit CKuhnMunkres(ConstIntImage weights);

    void Solve();

    /// The column of each row, or `kUnassigned`.
    [[nodiscard]] std::vector<int> GetAssignment() const;

    // The steps of `Solve`, in its order.

    enum Outcome { kAdvanced = 0, kBlocked = 1, kFinished = 2 };

    /// Labels each row with its largest weight.
    void InitLabels();

    /// Finds the tight cells.
    void MarkTight();

    /// Stars for each row its first tight cell in a column without a star.
    void InitialStars();

    /// Adds one star by a depth-first search from the free columns, or is `kBlocked` and covers every tight
    /// cell with as few rows and columns as possible.
    Outcome AugmentDfs();

    /// Can stand in for `AugmentDfs`: adds what stars it can by breadth-first searches from the free rows,
    /// and is then `kFinished` or `kBlocked`.
    Outcome AugmentBfs();

    /// After a `kBlocked` search, shifts the labels just far enough to make an uncovered cell tight.
    /// `kFinished` when no cell is uncovered.
    Outcome UpdateLabels();

private:
    /// A set of rows or of columns.
    class IndexSet {
    public:
        [[nodiscard]] bool has(int index) const { return (m_words[index >> 6] >> (index & 63) & 1) != 0; }
        void insert(int index) { m_words[index >> 6] |= uint64_t{1} << (index & 63); }

        void erase(const IndexSet& others) {
            for (size_t i = 0; i < m_words.size(); ++i) m_words[i] &= ~others.m_words[i];
        }

        /// The least member that `excluded` lacks, or `kUnassigned`.
        [[nodiscard]] int firstNotIn(const IndexSet& excluded) const {
            for (size_t i = 0; i < m_words.size(); ++i) {
                const uint64_t left = m_words[i] & ~excluded.m_words[i];
                if (left != 0) return static_cast<int>(64 * i) + std::countr_zero(left);
            }
            return kUnassigned;
        }

    private:
        std::array<uint64_t, (kMaxSize + 63) / 64> m_words{};
    };

    struct Column {
        int32_t label = 0;
        int starredRow = kUnassigned;
        bool covered = false;
        IndexSet tightRows;
    };

    void star(int row, int col);
    bool augmentFromColumn(int col);
    bool augmentFromRow(int row);

    int m_givenRows;
    int m_size;
    matrixPtr<int32_t> m_storage;
    IntImage m_weights;  ///< [column][row], as the searches and the label update run down columns.
    std::vector<Column> m_columns;
    std::array<int32_t, kMaxSize> m_rowLabels{};
    std::array<int, kMaxSize> m_starredColumns{};
    IndexSet m_coveredRows;
};

}  // namespace imgStd
