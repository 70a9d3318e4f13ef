/*
 * Turns weighted candidates into a one-to-one pairing, either greedily or with the greatest total.
 * For candidates b0-a0 of weight 10, b0-a1 of 9 and b1-a0 of 9, greedyPairs takes the 10 and is
 * left with nothing, while assignPairs takes both nines for 18. Either result is in the order of
 * B's minutiae.
 */
#include "second_engine/matching/matcher/pairs.h"

#include <algorithm>
#include <array>

#include "image_library/kuhn_munkres.h"

namespace tevKNL::matcher {
namespace {

/// The weights of only those minutiae that have a candidate: B's in the rows, A's in the columns.
struct CompactWeights {
    BoundedList<uint8_t, kMaxMinutiae> bOfRow;
    BoundedList<uint8_t, kMaxMinutiae> aOfCol;
    std::vector<int32_t> weights;
};

// Leaves out minutiae without a candidate, so that the solver works on a smaller matrix. A weight
// of 0 counts as no candidate.
CompactWeights compactAssignW(std::span<const WeightedPair> candidates) {
    std::array<bool, kMaxMinutiae> usesB{};
    std::array<bool, kMaxMinutiae> usesA{};
    for (const WeightedPair& pair : candidates) {
        if (pair.weight != 0) usesB[pair.b] = usesA[pair.a] = true;
    }

    CompactWeights compact;
    std::array<int, kMaxMinutiae> rowOfB{};
    std::array<int, kMaxMinutiae> colOfA{};
    // The size before the append is the row or column that the minutia is about to get: with B's 2
    // and 5 in use, they get rows 0 and 1. The byte index needs kMaxMinutiae below 256, or the
    // loop would not end.
    for (uint8_t index = 0; index < kMaxMinutiae; ++index) {
        rowOfB[index] = compact.bOfRow.size();
        colOfA[index] = compact.aOfCol.size();
        if (usesB[index]) compact.bOfRow.append(index);
        if (usesA[index]) compact.aOfCol.append(index);
    }

    const int cols = compact.aOfCol.size();
    // New elements are 0, which stands for two minutiae that are no candidate for each other.
    compact.weights.resize(compact.bOfRow.size() * cols);
    for (const WeightedPair& pair : candidates) {
        if (pair.weight != 0) compact.weights[rowOfB[pair.b] * cols + colOfA[pair.a]] = pair.weight;
    }
    return compact;
}

void insertInOrder(PairList& pairs, const WeightedPair& pair) {
    pairs.append(pair);
    for (int place = pairs.size() - 1; place > 0 && pairs[place - 1].b > pair.b; --place) {
        std::swap(pairs[place - 1], pairs[place]);
    }
}

}  // namespace

PairList greedyPairs(std::span<WeightedPair> candidates) {
    // The first of the heaviest candidates, found on the way through them; none while no weight is positive.
    struct Heaviest {
        size_t place = 0;
        int32_t weight = 0;

        void offer(size_t at, int32_t candidate) {
            // Strictly greater, so the earliest of equals stays.
            if (candidate > weight) *this = {at, candidate};
        }
    };
    Heaviest next;
    for (size_t place = 0; place < candidates.size(); ++place) next.offer(place, candidates[place].weight);

    PairList pairs;
    while (next.weight > 0) {
        // A copy, because the compaction below overwrites the candidates while it still compares
        // with this one.
        const WeightedPair taken = candidates[next.place];
        insertInOrder(pairs, taken);

        // Keeps the candidates whose ends are both still free.
        size_t left = 0;
        next = {};
        for (const WeightedPair& other : candidates) {
            if (other.b == taken.b || other.a == taken.a) continue;
            // Offers the place after compaction, so the same pass that drops the losers also finds
            // the next heaviest. Order is kept, and with it the rule for equals.
            next.offer(left, other.weight);
            candidates[left++] = other;
        }
        candidates = candidates.first(left);
    }
    return pairs;
}

PairList assignPairs(std::span<const WeightedPair> candidates) {
    PairList pairs;
    const CompactWeights compact = compactAssignW(candidates);
    if (compact.weights.empty()) return pairs;

    const imgStd::ConstIntImage weights{compact.weights.data(), compact.bOfRow.size(), compact.aOfCol.size()};
    imgStd::CKuhnMunkres solver{weights};
    solver.Solve();
    const std::vector<int> colOfRow = solver.GetAssignment();
    for (int row = 0; row < weights.rows(); ++row) {
        const int col = colOfRow[row];
        // A row without a column has a negative entry, as some must when B has more minutiae here
        // than A.
        if (col >= 0) pairs.append({compact.bOfRow[row], compact.aOfCol[col], weights[row][col]});
    }
    return pairs;
}

}  // namespace tevKNL::matcher
