/*
 * Checks which items a bounded list keeps once its places are full. Hand-worked cases fix the
 * rule, then random merits compare the list with a slow reference that applies the same rule by a
 * full search. The order of the places is compared too, not just the set of items.
 */
#include "second_engine/matching/matcher/bounded_list.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace tevKNL::matcher {
namespace {

/// The items that BestOf keeps, by their indices in `merits`, as plainly as it can be said.
std::vector<int> keptPlainly(const std::vector<int>& merits, size_t places) {
    std::vector<int> kept;
    std::vector<int> keptMerits;
    for (int item = 0; item < std::ssize(merits); ++item) {
        if (kept.size() < places) {
            kept.push_back(item);
            keptMerits.push_back(merits[item]);
            continue;
        }
        // min_element returns the first of equal minima, which is what settles ties here.
        const auto worst = std::ranges::min_element(keptMerits) - keptMerits.begin();
        if (merits[item] > keptMerits[worst]) {
            kept[worst] = item;
            keptMerits[worst] = merits[item];
        }
    }
    return kept;
}

std::vector<int> keptBy(const std::vector<int>& merits, int places) {
    BestOf<int, 16> best{places};
    for (int item = 0; item < std::ssize(merits); ++item) best.offer(item, merits[item]);
    return {best.items().begin(), best.items().end()};
}

TEST(BestOf, PutsABetterItemInThePlaceOfTheFirstOfTheWorst) {
    EXPECT_EQ(keptBy({5, 5, 6}, 2), (std::vector{2, 1}));
    // Items 0, 1, 2 fill the places; item 3 (merit 4) replaces item 1, the first with merit 3;
    // item 4 only equals the worst and is dropped.
    EXPECT_EQ(keptBy({5, 3, 3, 4, 3}, 3), (std::vector{0, 3, 2}));
    EXPECT_EQ(keptBy({2, 2, 2}, 2), (std::vector{0, 1}));  // an equal is no better
    EXPECT_EQ(keptBy({1, 2}, 4), (std::vector{0, 1}));
}

TEST(BestOf, KeepsWhatThePlainRuleKeepsWhateverTheTies) {
    std::mt19937 random{7};
    for (int round = 0; round < 3000; ++round) {
        // Runs from 1 to 16, the capacity that keptBy gives its list.
        const int places = 1 + round % 16;
        std::uniform_int_distribution<int> meritOf{-3, 3 + round % 30};  // few values, so many ties
        std::vector<int> merits(random() % 60);
        for (int& merit : merits) merit = meritOf(random);
        ASSERT_EQ(keptBy(merits, places), keptPlainly(merits, places)) << round;
    }
}

}  // namespace
}  // namespace tevKNL::matcher
