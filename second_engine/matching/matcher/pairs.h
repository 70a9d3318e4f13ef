#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "second_engine/common/ftr_record.h"
#include "second_engine/matching/matcher/bounded_list.h"

namespace tevKNL::matcher {

constexpr int kMaxMinutiae = FtrRecord::kMaxMinutiae;

/// A minutia of record B with one of record A, by their indices.
struct WeightedPair {
    uint8_t b;
    uint8_t a;
    int32_t weight;

    bool operator==(const WeightedPair&) const = default;
};

inline WeightedPair makePair(int b, int a, int weight) {
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(a), weight};
}

/// A one-to-one pairing, in the order of B's minutiae.
using PairList = BoundedList<WeightedPair, kMaxMinutiae>;

/// Pairs one to one by taking the heaviest candidate whose two ends are still free, the earliest of equals,
/// for as long as there is one of positive weight. It uses `candidates` up.
PairList greedyPairs(std::span<WeightedPair> candidates);

/// The one-to-one pairing of the greatest total weight. No two candidates have both ends in common.
PairList assignPairs(std::span<const WeightedPair> candidates);

/// A value for each two minutiae. It keeps its storage from one comparison to the next.
template <typename Value>
class PairTable {
public:
    void reset(int rows, int cols, const Value& value = {}) {
        m_values.assign(static_cast<size_t>(rows) * cols, value);
        m_rows = rows;
        m_cols = cols;
    }

    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] int cols() const { return m_cols; }
    [[nodiscard]] std::span<Value> values() { return m_values; }

    Value& operator()(int row, int col) { return m_values[row * m_cols + col]; }
    const Value& operator()(int row, int col) const { return m_values[row * m_cols + col]; }

private:
    std::vector<Value> m_values;
    int m_rows = 0;
    int m_cols = 0;
};

}  // namespace tevKNL::matcher
