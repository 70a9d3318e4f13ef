/*
 * Checks the greedy pairing in two ways: on small lists with known results, and on random lists
 * against a slow version that follows the definition literally. Both results come sorted by the
 * minutia of B, so they can be compared element by element.
 */
#include "second_engine/matching/matcher/pairs.h"

#include <random>

#include <gtest/gtest.h>

namespace tevKNL::matcher {
namespace {

std::vector<WeightedPair> pairsOf(std::initializer_list<WeightedPair> pairs) { return pairs; }

/// The greedy pairing as it reads: the first of the heaviest free candidates, again and again.
std::vector<WeightedPair> plainGreedy(const std::vector<WeightedPair>& candidates) {
    std::vector<WeightedPair> taken;
    std::vector<bool> used(candidates.size());
    for (;;) {
        const WeightedPair* best = nullptr;
        for (const WeightedPair& candidate : candidates) {
            const bool free = std::ranges::none_of(taken, [&](const WeightedPair& pair) {
                return pair.b == candidate.b || pair.a == candidate.a;
            });
            // The strict comparison keeps the earlier of two equal weights, which is the tie rule
            // under test. Weights of 0 or less are never taken.
            if (free && candidate.weight > 0 && (!best || candidate.weight > best->weight)) best = &candidate;
        }
        if (!best) break;
        taken.push_back(*best);
    }
    std::ranges::sort(taken, {}, &WeightedPair::b);
    return taken;
}

TEST(GreedyPairs, TakesTheFirstOfTheHeaviestFreeCandidatesAndNothingWithoutWeight) {
    struct Case {
        std::vector<WeightedPair> candidates;
        std::vector<WeightedPair> pairs;
    };
    // In the second case {0, 1, 7} comes before its equal {1, 1, 7} and blocks it and {0, 0, 5},
    // leaving {1, 0, 3}. The total is 10, though 5 + 7 = 12 was possible: greedy does not mean the
    // best sum.
    const Case cases[] = {
        {{}, {}},
        {pairsOf({{0, 0, 5}, {0, 1, 7}, {1, 1, 7}, {1, 0, 3}}), pairsOf({{0, 1, 7}, {1, 0, 3}})},
        {pairsOf({{3, 0, 2}, {1, 1, 9}, {2, 2, 4}}), pairsOf({{1, 1, 9}, {2, 2, 4}, {3, 0, 2}})},
        {pairsOf({{0, 0, 0}, {1, 1, -2}, {2, 2, 1}}), pairsOf({{2, 2, 1}})},
    };
    for (const Case& test : cases) {
        std::vector<WeightedPair> candidates = test.candidates;
        const PairList pairs = greedyPairs(candidates);
        EXPECT_EQ(std::vector<WeightedPair>(pairs.begin(), pairs.end()), test.pairs);
    }
}

TEST(GreedyPairs, AgreesWithThePlainPairingOnManyTies) {
    std::mt19937 random{11};
    for (int round = 0; round < 2000; ++round) {
        std::vector<WeightedPair> candidates;
        // Even rounds draw up to 11 candidates, odd ones up to 299. With 256 possible pairs and
        // six weights, the long lists are full of ties.
        const int count = static_cast<int>(random() % (round % 2 == 0 ? 12 : 300));
        for (int i = 0; i < count; ++i) {
            // The remainder is cast before 1 is subtracted, since an unsigned 0 would wrap.
            // Weights run from -1 to 4.
            candidates.push_back(makePair(static_cast<int>(random() % 16), static_cast<int>(random() % 16),
                                          static_cast<int>(random() % 6) - 1));
        }
        // Runs first, on the list as drawn, because the order of the candidates decides the ties.
        const std::vector<WeightedPair> expected = plainGreedy(candidates);
        const PairList pairs = greedyPairs(candidates);
        ASSERT_EQ(std::vector<WeightedPair>(pairs.begin(), pairs.end()), expected) << round;
    }
}

}  // namespace
}  // namespace tevKNL::matcher
