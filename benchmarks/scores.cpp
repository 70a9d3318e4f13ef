/*
 * Reads scored comparisons and turns them into error rates. Scores are split by whether both names
 * belong to one finger, then sorted, so that the rates at a threshold come from binary searches.
 */
#include "benchmarks/scores.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "host/print.h"

namespace measuring {
namespace {

double percent(std::ptrdiff_t count, const std::vector<double>& of) {
    return 100.0 * static_cast<double>(count) / static_cast<double>(of.size());
}

double percentBelow(const std::vector<double>& sorted, double threshold) {
    // Counts scores strictly below the threshold, because an equal score is a match. The list must
    // be sorted and not empty.
    return percent(std::ranges::lower_bound(sorted, threshold) - sorted.begin(), sorted);
}

}  // namespace

bool ScoredPair::genuine() const { return host::fingerOf(first) == host::fingerOf(second); }

std::vector<ScoredPair> readScores(std::istream& in) {
    std::vector<ScoredPair> pairs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields{line};
        ScoredPair& pair = pairs.emplace_back();
        if (!(fields >> pair.first >> pair.second >> pair.score)) {
            throw std::runtime_error{"line " + std::to_string(pairs.size()) + " is not FIRST SECOND SCORE"};
        }
    }
    return pairs;
}

ErrorRates errorRates(std::span<const ScoredPair> pairs) {
    std::vector<double> genuine;
    std::vector<double> impostor;
    for (const ScoredPair& pair : pairs) (pair.genuine() ? genuine : impostor).push_back(pair.score);
    if (genuine.empty() || impostor.empty()) {
        throw std::runtime_error{"error rates need both genuine and impostor pairs"};
    }
    std::ranges::sort(genuine);
    std::ranges::sort(impostor);

    // Without false matches the threshold must lie above the top impostor score, so genuine scores
    // equal to it are missed too. Genuine 10, 40, 60 against a top impostor of 40 miss two of
    // three.
    const auto missed = std::ranges::upper_bound(genuine, impostor.back()) - genuine.begin();
    ErrorRates rates{.genuinePairs = genuine.size(),
                     .impostorPairs = impostor.size(),
                     .topImpostorScore = impostor.back(),
                     .falseNonMatchRateAtZeroFalseMatches = percent(missed, genuine)};

    double closest = std::numeric_limits<double>::infinity();
    // The rates change only at observed scores, so no other thresholds need trying. On equal gaps
    // the first pair in input order wins.
    for (const ScoredPair& threshold : pairs) {
        const double falseNonMatches = percentBelow(genuine, threshold.score);
        const double falseMatches = 100 - percentBelow(impostor, threshold.score);
        if (const double gap = std::abs(falseNonMatches - falseMatches); gap < closest) {
            closest = gap;
            rates.equalErrorRate = (falseNonMatches + falseMatches) / 2;
        }
    }
    return rates;
}

}  // namespace measuring
