/*
 * Checks a solver that pairs rows with columns for the greatest total weight, where a weight of 0
 * means no pair. Small cases are compared with the best of all permutations, a large one between
 * the two searches, and tied ones with a plain solver that must return the very same pairing.
 * totalOf also verifies that a pairing is legal before its total counts.
 */
#include "image_library/kuhn_munkres.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

Ints randomWeights(Random& random, int rows, int cols) {
    const int heaviest = 1 << random.between(1, 20);
    const int density = random.between(10, 100);
    Ints weights(rows, cols);
    for (int32_t& weight : weights.values)
        weight = random.between(0, 99) < density ? random.between(0, heaviest) : 0;
    return weights;
}

std::vector<int> solved(const Ints& weights) {
    CKuhnMunkres solver{weights};
    solver.Solve();
    return solver.GetAssignment();
}

std::vector<int> solvedBreadthFirst(const Ints& weights) {
    CKuhnMunkres solver{weights};
    // The order matters: tight pairs depend on the labels and the first stars on the tight pairs.
    // Labels are shifted only when the search is blocked.
    solver.InitLabels();
    solver.MarkTight();
    solver.InitialStars();
    while (solver.AugmentBfs() == CKuhnMunkres::kBlocked) solver.UpdateLabels();
    return solver.GetAssignment();
}

int totalOf(const Ints& weights, const std::vector<int>& assignment) {
    std::set<int> used;
    int total = 0;
    for (int row = 0; row < weights.rows; ++row) {
        const int col = assignment.at(row);
        if (col == CKuhnMunkres::kUnassigned) continue;
        // The range test comes first and guards the index into weights; a column used twice fails
        // at insert.
        EXPECT_TRUE(col < weights.cols && used.insert(col).second && weights[row][col] > 0);
        total += weights[row][col];
    }
    return total;
}

int bestOfAllPermutations(const Ints& weights) {
    // Permuting the larger side covers both shapes: surplus rows draw columns beyond the matrix
    // and add 0, surplus columns end up in the unread tail.
    std::vector<int> cols(std::max(weights.rows, weights.cols));
    std::iota(cols.begin(), cols.end(), 0);
    int best = 0;
    do {
        int total = 0;
        for (int row = 0; row < weights.rows; ++row)
            total += cols[row] < weights.cols ? weights[row][cols[row]] : 0;
        best = std::max(best, total);
    } while (std::next_permutation(cols.begin(), cols.end()));
    return best;
}

/// The same method with no state but labels and stars, and every search in ascending order.
class PlainSolver {
public:
    // Keeps a reference, so the weights must outlive the solver. They must be square, as m_size
    // comes from the rows alone.
    explicit PlainSolver(const Ints& weights) : m_weights{weights} {}

    std::vector<int> solve() {
        for (int row = 0; row < m_size; ++row) {
            // With column labels at 0, the row maximum keeps every slack at 0 or more.
            m_rowLabels[row] = *std::max_element(m_weights[row], m_weights[row] + m_size);
            for (int col = 0; col < m_size && m_stars[row] < 0; ++col) {
                if (slack(row, col) == 0 && starIn(col) < 0) m_stars[row] = col;
            }
        }
        while (std::ranges::count(m_stars, -1) > 0) {
            // Cleared once per sweep and not per column, because shiftLabels needs the rows that
            // all the failed searches reached.
            m_visited.assign(m_size, false);
            int col = 0;
            while (col < m_size && !(starIn(col) < 0 && augment(col))) ++col;
            if (col == m_size) shiftLabels();
        }
        // Pairs of weight 0 only completed the square pairing and are dropped.
        for (int row = 0; row < m_size; ++row) {
            if (m_weights[row][m_stars[row]] == 0) m_stars[row] = -1;
        }
        return m_stars;
    }

private:
    int slack(int row, int col) const { return m_rowLabels[row] + m_colLabels[col] - m_weights[row][col]; }

    int starIn(int col) const {
        const auto star = std::ranges::find(m_stars, col);
        return star == m_stars.end() ? -1 : static_cast<int>(star - m_stars.begin());
    }

    bool augment(int col) {
        for (int row = 0; row < m_size; ++row) {
            if (m_visited[row] || slack(row, col) != 0) continue;
            m_visited[row] = true;
            // A row that has a star gives up its column only once that column has found another
            // row; otherwise the next row is tried.
            if (m_stars[row] >= 0 && !augment(m_stars[row])) continue;
            m_stars[row] = col;
            return true;
        }
        return false;
    }

    void shiftLabels() {
        const auto covered = [&](int col) { return starIn(col) >= 0 && !m_visited[starIn(col)]; };
        int shift = INT32_MAX;
        forEachPosition(m_weights.whole(), [&](int row, int col) {
            // A tight pair here would already have been visited by augment, so the smallest slack
            // is above 0 and each shift makes a new pair tight.
            if (!m_visited[row] && !covered(col)) shift = std::min(shift, slack(row, col));
        });
        for (int i = 0; i < m_size; ++i) {
            // Starred pairs stay tight: their row and column labels either move by opposite
            // amounts or both stay.
            m_rowLabels[i] -= m_visited[i] ? 0 : shift;
            m_colLabels[i] += covered(i) ? shift : 0;
        }
    }

    const Ints& m_weights;
    int m_size = m_weights.rows;
    std::vector<int> m_rowLabels = std::vector(m_size, 0);
    std::vector<int> m_colLabels = std::vector(m_size, 0);
    std::vector<int> m_stars = std::vector(m_size, -1);
    std::vector<bool> m_visited;
};

TEST(KuhnMunkres, FindsTheBestOfAllPermutationsByEitherSearch) {
    Random random;
    for (int trial = 0; trial < 1000; ++trial) {
        const int rows = random.between(1, 7);
        const Ints weights = randomWeights(random, rows, random.between(1, 7));
        const int best = bestOfAllPermutations(weights);
        ASSERT_EQ(totalOf(weights, solved(weights)), best);
        ASSERT_EQ(totalOf(weights, solvedBreadthFirst(weights)), best);
    }
}

// Which of several best pairings is found shows in the match scores.
TEST(KuhnMunkres, BreaksTiesByTheOrderOfItsSearch) {
    EXPECT_EQ(solved({{3, 3}, {3, 3}}), (std::vector{0, 1}));
    Random random;
    for (int trial = 0; trial < 300; ++trial) {
        const int size = trial < 3 ? 70 : random.between(2, 20);
        Ints weights = randomWeights(random, size, size);
        // Leaves at most 2 to 10 distinct weights, so ties are common.
        for (int32_t& weight : weights.values) weight %= 2 + trial % 9;
        ASSERT_EQ(solved(weights), PlainSolver{weights}.solve());
    }
}

TEST(KuhnMunkres, SolvesItsLargestSizeAndRejectsOthers) {
    Ints products(200, 200);
    // Pairing equal ranks is the only best choice: 1 * 1 + 2 * 2 = 5 beats 1 * 2 + 2 * 1 = 4.
    forEachPosition(products.whole(), [&](int row, int col) { products[row][col] = (row + 1) * (col + 1); });
    std::vector<int> diagonal(200);
    std::iota(diagonal.begin(), diagonal.end(), 0);
    EXPECT_EQ(solved(products), diagonal);

    Random random;
    const Ints weights = randomWeights(random, 200, 200);
    EXPECT_EQ(totalOf(weights, solved(weights)), totalOf(weights, solvedBreadthFirst(weights)));

    EXPECT_THROW(solved(Ints(0, 0)), std::range_error);
    EXPECT_THAT([] { solved(Ints(201, 1)); }, IsRejected());
}

}  // namespace
}  // namespace imgStd
