#pragma once

#include <istream>
#include <span>
#include <string>
#include <vector>

namespace measuring {

/// One comparison of two prints named FINGER_IMPRESSION.
struct ScoredPair {
    std::string first;
    std::string second;
    double score = 0;

    /// Whether both are prints of one finger.
    [[nodiscard]] bool genuine() const;
};

/// Reads lines `FIRST SECOND SCORE`. Throws std::runtime_error at a line of any other form.
std::vector<ScoredPair> readScores(std::istream& in);

/// Rates are in percent. A pair counts as a match when its score reaches the threshold.
struct ErrorRates {
    size_t genuinePairs = 0;
    size_t impostorPairs = 0;
    double equalErrorRate = 0;  ///< The mean of both error rates at the threshold where they are closest.
    double topImpostorScore = 0;
    double falseNonMatchRateAtZeroFalseMatches = 0;
};

/// Throws std::runtime_error unless there are pairs of both kinds.
ErrorRates errorRates(std::span<const ScoredPair> pairs);

}  // namespace measuring
