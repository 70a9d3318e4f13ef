#include "benchmarks/scores.h"

#include <sstream>

#include <gtest/gtest.h>

namespace measuring {
namespace {

ErrorRates ratesOf(const char* lines) {
    std::istringstream in{lines};
    return errorRates(readScores(in));
}

TEST(ErrorRates, CountAGenuinePairThatTiesWithAnImpostorAsMissed) {
    const ErrorRates rates = ratesOf(
        "a_1 a_2 90\na_1 a_3 80\na_2 a_3 50\nb_1 b_2 20\n"
        "a_1 b_1 50\na_1 b_2 10\na_2 b_1 5\na_2 b_2 0\n");
    EXPECT_DOUBLE_EQ(rates.equalErrorRate, 25);
    EXPECT_DOUBLE_EQ(rates.topImpostorScore, 50);
    EXPECT_DOUBLE_EQ(rates.falseNonMatchRateAtZeroFalseMatches, 50);
}

TEST(ErrorRates, NeedWellFormedLinesOfBothKinds) {
    EXPECT_THROW(ratesOf("a_1 a_2 90\na_1 b_1\n"), std::runtime_error);
    EXPECT_THROW(ratesOf("a_1 a_2 90\n"), std::runtime_error);
}

}  // namespace
}  // namespace measuring
