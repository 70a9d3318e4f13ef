/*
 * Tests the matcher as a whole on made prints: scores, refusals, the choice of the record to move,
 * the grid laid over a record without cells, and the merging of several samples. Several tests
 * compare a reused matcher with fresh ones, because a matcher keeps working data between calls and
 * none of it may affect the next score. Parameters are set before the first match, and
 * lastComparison is read right after the match it belongs to.
 */
#include <cstring>
#include <memory>

#include "tests/second_engine/matching/matcher/made_prints.h"

namespace tevKNL::matcher {
namespace {

using support::codeThrownBy;

constexpr Point kShift{12, -8};

// Compared exactly, score included: a reused matcher must repeat the very same value, not one
// close to it.
struct Outcome {
    int32_t code;
    float score;

    bool operator==(const Outcome&) const = default;
};

Outcome matchOn(CFtrMatch& matcher, const FtrRecord& a, const FtrRecord& b) {
    FtrMatchResult result;
    // No expected outcome has the score -1, so a score that Match leaves unwritten is noticed.
    result.score = -1;
    const int32_t code = matcher.Match(&a, &b, &result);
    EXPECT_EQ(result.reserved, decltype(result.reserved){});
    return {code, result.score};
}

/// A matcher that allows any rotation, as the cross-check values do.
struct FreshMatcher : CFtrMatch {
    FreshMatcher() {
        TevMatchArgs args;
        args.maxRotation = kFullTurn;
        SetParams(&args);
    }
};

/// A made print with a few of its minutiae left out and the others moved, as another touch of it.
FtrRecord otherTouch(Point shift, int leftOut) {
    FtrRecord record = madePrint(shift);
    // Moves the first minutiae behind the others, where the lowered count then hides them. With
    // leftOut = 3, minutia 3 becomes number 0 and 32 of 35 remain, so indices no longer agree with
    // those of the full print.
    std::rotate(record.minutiae.begin(), record.minutiae.begin() + leftOut,
                record.minutiae.begin() + record.header.minuCount);
    record.header.minuCount = static_cast<uint8_t>(record.header.minuCount - leftOut);
    return record;
}

TEST(Matcher, GivesEachPairTheScoreOfAFreshMatcherWhateverItComparedBefore) {
    const FtrRecord a = madePrint();
    const std::vector<FtrRecord> others = {otherTouch(kShift, 3), otherTouch({-20, 15}, 9), madePrint({}, 99),
                                           madePrint({5, 5}, 1234), otherTouch({0, 0}, 33)};
    std::vector<Outcome> fresh;
    for (const FtrRecord& other : others) {
        FreshMatcher matcher;
        fresh.push_back(matchOn(matcher, a, other));
    }
    EXPECT_GT(fresh[0].score, 3000);
    EXPECT_LT(fresh[2].score, 1000);
    EXPECT_EQ(fresh[4].code, 21);  // two minutiae are too few

    // Running backwards and then forwards, twice, gives the records different predecessors, among
    // them the one that is refused with code 21.
    FreshMatcher reused;
    for (int round = 0; round < 2; ++round) {
        // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
        // and the loop still ends.
        for (size_t i = others.size(); i-- > 0;) EXPECT_EQ(matchOn(reused, a, others[i]), fresh[i]) << i;
        for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(matchOn(reused, a, others[i]), fresh[i]) << i;
    }
}

// A matcher copies only the minutiae and neighbour lists that a record counts, so what a larger record left
// behind must not show.
TEST(Matcher, GivesRecordsOfAnyGridAndLevelTheScoreOfAFreshMatcher) {
    const auto detailed = [](FtrRecord record, uint8_t orientation, uint8_t gridSide) {
        addRidgeCounts(record);
        addCells(record, orientation);
        for (const Cell cell : gridOf(record.header).cells())
            cellIn(record, cell).weight = static_cast<uint8_t>(10 + (cell.row * 7 + cell.col * 13) % 50);
        // min can only shrink the grid, so the sides passed below are upper limits.
        record.header.gridRows = std::min(record.header.gridRows, gridSide);
        record.header.gridCols = std::min(record.header.gridCols, gridSide);
        return record;
    };
    // Some of its minutiae from another finger, so that the score falls short of the top and shows any
    // change.
    const auto mixed = [](int keepEvery) {
        FtrRecord record = madePrint(kShift);
        const FtrRecord other = madePrint(kShift, 99);
        for (int index = 0; index < record.header.minuCount; ++index) {
            // Keeps the minutiae whose index is a multiple of keepEvery: 2 keeps 18 of the 35, and
            // 3 keeps 12. That is why the first pair below scores above 3000 and the second does
            // not.
            if (index % keepEvery != 0) record.minutiae[index] = other.minutiae[index];
        }
        return record;
    };
    // Grids of differing size and a last pair without cells or ridge counts follow fuller ones, so
    // that leftovers would have a chance to show.
    const std::vector<std::pair<FtrRecord, FtrRecord>> pairs = {
        {detailed(madePrint(), 30, 32), detailed(mixed(2), 30, 32)},
        {detailed(madePrint(), 30, 32), detailed(mixed(3), 30, 32)},
        {detailed(madePrint(), 30, 5), detailed(mixed(4), 90, 4)},
        {detailed(madePrint(), 30, 5), detailed(mixed(5), 90, 4)},
        {detailed(madePrint(), 30, 6), detailed(mixed(6), 90, 8)},
        {madePrint(), mixed(4)},
    };
    std::vector<Outcome> fresh;
    std::vector<std::unique_ptr<FreshMatcher>> freshMatchers;  // all alive, so that none inherits memory
    for (const auto& [a, b] : pairs) {
        freshMatchers.push_back(std::make_unique<FreshMatcher>());
        fresh.push_back(matchOn(*freshMatchers.back(), a, b));
    }
    EXPECT_GT(fresh[0].score, 3000);
    EXPECT_LT(fresh[1].score, 3000);

    FreshMatcher reused;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < pairs.size(); ++i)
            EXPECT_EQ(matchOn(reused, pairs[i].first, pairs[i].second), fresh[i]) << i;
        for (size_t i = pairs.size(); i-- > 0;)
            EXPECT_EQ(matchOn(reused, pairs[i].first, pairs[i].second), fresh[i]) << i;
    }
}

TEST(Matcher, RefusesRecordsWithoutFeaturesOrWithTooFewMinutiae) {
    FreshMatcher matcher;
    const FtrRecord a = madePrint();
    FtrRecord empty = madePrint(kShift);
    empty.header.level = kLevelEmpty;
    FtrRecord few = madePrint(kShift);
    few.header.minuCount = 2;
    EXPECT_EQ(matchOn(matcher, a, empty), (Outcome{20, 0}));
    EXPECT_EQ(matchOn(matcher, empty, a), (Outcome{20, 0}));
    EXPECT_EQ(matchOn(matcher, a, few), (Outcome{21, 0}));

    FtrMatchResult result;
    result.score = 5;
    // Filled with ones, so that the zeros expected below can only come from Match.
    std::memset(result.reserved.data(), 1, result.reserved.size());
    // A null record makes Match throw code 20 instead of returning it, yet the result must already
    // be cleared by then.
    EXPECT_EQ(codeThrownBy([&] { matcher.Match(&a, nullptr, &result); }), 20);
    EXPECT_EQ(float{result.score}, 0);  // a copy: the member is packed
    EXPECT_EQ(result.reserved, decltype(result.reserved){});
}

TEST(Matcher, AlwaysMovesTheRecordOfPartialDataType) {
    FtrRecord a = madePrint();
    FtrRecord b = otherTouch(kShift, 5);
    b.header.dataType = kPartialDataType;
    FreshMatcher matcher;
    const Outcome forward = matchOn(matcher, a, b);
    EXPECT_EQ(matcher.lastComparison()->b.record.header.dataType, kPartialDataType);
    // Swapping the arguments must change neither the outcome nor which record ends up as b, the
    // one that is moved.
    EXPECT_EQ(matchOn(matcher, b, a), forward);
    EXPECT_EQ(matcher.lastComparison()->b.record.header.dataType, kPartialDataType);
    EXPECT_GT(forward.score, 3000);
}

TEST(Matcher, LaysAFieldOverTheImageOfARecordThatHasNoCells) {
    // As the extractor writes them: all levels, but no cell grid.
    FtrRecord a = madePrint();
    FtrRecord b = otherTouch(kShift, 4);
    a.header.level = kLevelNeighbours;
    b.header.level = kLevelNeighbours;
    b.header.width = 300;
    b.header.height = 2000;
    FreshMatcher matcher;
    EXPECT_GT(matchOn(matcher, a, b).score, 3000);
    const Comparison& found = *matcher.lastComparison();
    // The values fit one cell for 32 pixels, rounded down: 360 / 32 gives 11 rows and 256 / 32
    // gives 8 columns. For b, 300 gives 9 columns, while 2000 would give 62 rows and is held at
    // 32.
    EXPECT_EQ(std::pair(found.a.grid.rows, found.a.grid.cols), std::pair(11, 8));
    EXPECT_EQ(std::pair(found.b.grid.rows, found.b.grid.cols), std::pair(32, 9));
    EXPECT_FALSE(found.usesCells());
}

TEST(Merge, CompletesTheBestSampleWithWhatOnlyTheOthersShowAndKeepsTheGoodMinutiae) {
    const std::array<Point, 3> shifts = {Point{}, kShift, Point{-10, 6}};
    std::array samples = {madePrint(), otherTouch(shifts[1], 2), otherTouch(shifts[2], 1)};
    FreshMatcher matcher;
    // Works out independently which sample agrees best with the other two, by the sum of its
    // scores cut to whole numbers. This happens before the newcomer is added, and Merge must still
    // report the same mean.
    std::array<int, 3> totals{};
    for (size_t i = 0; i < samples.size(); ++i) {
        for (size_t j = 0; j < samples.size(); ++j) {
            if (i != j) totals[i] += static_cast<int>(matchOn(matcher, samples[i], samples[j]).score);
        }
    }
    const auto best = std::ranges::max_element(totals) - totals.begin();
    const int meanOfBest = totals[best] / 2;  // whole scores, divided as whole numbers

    // A minutia that only the second sample shows, well inside the others. Its mean quality over the three
    // samples is a third of its own.
    FtrRecord& second = samples[1];
    const FtrMinu newcomer{.x = 150, .y = 190, .direction = 17, .quality = 0, .type = 1};
    // Takes the first slot past the count, which holds a minutia that otherTouch had left out.
    second.minutiae[second.header.minuCount++] = newcomer;
    // Takes the position from the second sample's frame into that of the best one. If the third
    // were best, (150, 190) would become (138, 198) and then (128, 204).
    const Point expected = positionOf(newcomer) - shifts[1] + shifts[best];
    // Whole division puts these on either side of the limit of 10: 33 / 3 = 11 stays, 29 / 3 = 9
    // goes.
    for (const int quality : {33, 29}) {
        SCOPED_TRACE(quality);
        second.minutiae[second.header.minuCount - 1].quality = static_cast<uint8_t>(quality);
        FtrRecord merged;
        FtrMatchResult result;
        ASSERT_EQ(matcher.Merge(samples.data(), 3, &merged, &result), 0);
        EXPECT_EQ(float{result.score}, static_cast<float>(meanOfBest));
        EXPECT_EQ(merged.header.level, kLevelNeighbours);

        const auto minutiae = merged.usedMinutiae();
        EXPECT_TRUE(std::ranges::is_sorted(minutiae, std::greater{}, &FtrMinu::quality));
        EXPECT_TRUE(
            std::ranges::all_of(minutiae, [](const FtrMinu& minutia) { return minutia.quality >= 10; }));
        const bool isKept = quality / 3 >= 10;
        // The 35 include minutia 0, which only the first sample still has: its quality 40 / 3 = 13
        // is enough to stay.
        EXPECT_EQ(minutiae.size(), isKept ? 36 : 35);
        EXPECT_EQ(std::ranges::any_of(minutiae,
                                      [&](const FtrMinu& minutia) {
                                          return minutia.quality == quality / 3 &&
                                                 fitsBox(positionOf(minutia) - expected, 3);
                                      }),
                  isKept);
    }

    TevMatchArgs args;
    // SetParams gets a new set of arguments, so the rotation has to be given again along with the
    // limit.
    args.maxRotation = kFullTurn;
    args.matchMaxMinuNum = 20;
    matcher.SetParams(&args);
    FtrRecord merged;
    FtrMatchResult result;
    ASSERT_EQ(matcher.Merge(samples.data(), 3, &merged, &result), 0);
    EXPECT_EQ(merged.header.minuCount, 20);
}

TEST(Merge, OfSamplesThatNeverMatchGives16AndAnEmptyRecord) {
    const std::array samples = {madePrint(), madePrint({}, 99)};
    FreshMatcher matcher;
    // Starts as a full print, so that the count of 0 below must come from Merge.
    FtrRecord merged = madePrint();
    FtrMatchResult result;
    EXPECT_EQ(matcher.Merge(samples.data(), 2, &merged, &result), kNoMatch);
    EXPECT_EQ(merged.header.minuCount, 0);
    // No samples at all count as no match, while a single one is a match with itself and keeps its
    // minutiae.
    EXPECT_EQ(matcher.Merge(samples.data(), 0, &merged, &result), kNoMatch);
    EXPECT_EQ(matcher.Merge(samples.data(), 1, &merged, &result), kMatch);
    EXPECT_EQ(merged.usedMinutiae().size(), samples[0].usedMinutiae().size());
}

}  // namespace
}  // namespace tevKNL::matcher
