/*
 * Tests the factors that raise or lower the weight of minutiae pairs: ridge counts, cell
 * orientations, missed minutiae and singular points. A real comparison of two made prints is run
 * first, then its data are altered and one factor function is called directly on the result. This
 * way the pairs stay as found while a single input varies. Factors are read by the minutia's index
 * in B, also where they are computed from A's side.
 */
#include "second_engine/matching/matcher/final_pairing.h"
#include "second_engine/matching/matcher/missed_penalty.h"
#include "second_engine/matching/matcher/orientation_factor.h"
#include "second_engine/matching/matcher/ridge_count_factor.h"
#include "second_engine/matching/matcher/singular_points.h"
#include "tests/second_engine/matching/matcher/made_prints.h"

namespace tevKNL::matcher {
namespace {

constexpr Point kShift{12, -8};

/// The made print against itself shifted by kShift, both with cells of one orientation.
Comparison shiftedWithCells() {
    FtrRecord a = madePrint();
    FtrRecord b = madePrint(kShift);
    addCells(a);
    addCells(b);
    return comparisonOf(a, b);
}

/// The factor of every final pair.
std::vector<float> ofPairs(const Comparison& comparison, const PerMinutia& factor) {
    std::vector<float> values;
    for (const WeightedPair& pair : comparison.pairs.list) values.push_back(factor[pair.b]);
    return values;
}

TEST(RidgeCountFactor, RatesEachPairByHowFarTheCountsAroundItDiffer) {
    FtrRecord a = madePrint();
    FtrRecord b = madePrint(kShift);
    addRidgeCounts(a);
    addRidgeCounts(b);
    const Comparison found = comparisonOf(a, b);
    // The loop over the pairs would check nothing if few were found; a made print has 35 minutiae.
    ASSERT_GE(found.pairs.list.size(), 30);

    struct Case {
        int error;  ///< added to every count of B; -1 for none known on either side
        float factor;
    };
    for (const Case& test : {Case{0, 1.5F}, Case{1, 0.4F}, Case{2, 0.1F}, Case{3, 0}, Case{-1, 1}}) {
        SCOPED_TRACE(test.error);
        // Each case alters its own copy, so that the errors do not add up from case to case.
        Comparison work = found;
        if (test.error < 0) std::ranges::fill(work.a.ridgeCounts.values(), kNoRidgeCount);
        for (uint8_t& count : work.b.ridgeCounts.values()) {
            // An unknown count must stay unknown: adding the error to the marker would make it
            // look like a real count.
            if (count != kNoRidgeCount)
                count = static_cast<uint8_t>(test.error < 0 ? kNoRidgeCount : count + test.error);
        }
        for (const float factor : ofPairs(work, ridgeCountFactor(work))) EXPECT_FLOAT_EQ(factor, test.factor);
    }
}

TEST(OrientationFactors, FollowTheCellOrientationsAroundEachPair) {
    const Comparison found = shiftedWithCells();
    ASSERT_TRUE(found.usesCells());

    struct Case {
        int turn;  ///< of every cell of the warped B
        float factor;
    };
    // Past 16 steps no cell finds a counterpart, and the factor has nothing to say.
    for (const Case& test :
         {Case{0, 1}, Case{5, 1}, Case{11, 127 / 255.0F}, Case{16, 21 / 255.0F}, Case{17, 1}}) {
        SCOPED_TRACE(test.turn);
        Comparison work = found;
        // A's cells keep the orientation 30 from addCells, so B's differ from them by exactly the
        // turn: for 11, it is 41 against 30.
        for (const Cell cell : work.a.grid.cells())
            cellIn(work.warpedB, cell).orientation = static_cast<uint8_t>(30 + test.turn);
        for (const float factor : ofPairs(work, orientSupportB(work))) EXPECT_FLOAT_EQ(factor, test.factor);
        for (const float factor : ofPairs(work, orientSupportA(work))) EXPECT_FLOAT_EQ(factor, test.factor);
    }
}

TEST(MissedPenalties, WeighThePairsNearAMissedMinutiaWhereTheOtherPrintIsClear) {
    const Comparison found = shiftedWithCells();

    struct Case {
        uint8_t cellWeight;
        float penalty;
    };
    // A missed minutia of quality 40 under cells of weight 40: 1 - (40 / 64)^2 x 0.7.
    for (const Case& test : {Case{40, 0.7265625F}, Case{37, 1}}) {
        SCOPED_TRACE(test.cellWeight);
        Comparison work = found;
        for (const Cell cell : work.a.grid.cells()) {
            cellIn(work.a.record, cell).weight = test.cellWeight;
            cellIn(work.warpedB, cell).weight = test.cellWeight;
        }
        // Dropping one pair leaves its two minutiae without a counterpart, one in each print, so a
        // single change serves both penalties.
        PairList kept = work.pairs.list;
        const WeightedPair missed = kept[0];
        kept.removeIf([&](const WeightedPair& pair) { return pair == missed; });
        setFinalPairs(work, kept);
        // Both lone minutiae are marked as lying inside the other print, so that the penalty does
        // not hinge on where the overlap happens to end.
        work.overlapB[missed.b] = Overlap::kInside;
        work.overlapA[missed.a] = Overlap::kInside;

        const PerMinutia ofB = missedPenaltyB(work, 0.7F);
        const PerMinutia ofA = missedPenaltyA(work, 0.7F);
        int near = 0;
        for (const WeightedPair& pair : work.pairs.list) {
            // Nearness is measured from the missed minutia within its own print, separately for A
            // and B, so a pair at the edge may be near in one and not in the other.
            const bool isNearB = fitsBox(work.b.offset(missed.b, pair.b), 91);
            const bool isNearA = fitsBox(work.a.offset(missed.a, pair.a), 91);
            near += isNearB ? 1 : 0;
            EXPECT_FLOAT_EQ(ofB[pair.b], isNearB ? test.penalty : 1);
            EXPECT_FLOAT_EQ(ofA[pair.b], isNearA ? test.penalty : 1);
        }
        // Guards against a pass in which no pair is near enough to show the penalty.
        EXPECT_GT(near, 2);
    }
}

TEST(SingularFactor, WeighsTheMinutiaeNearACoreThatMissesItsCounterpart) {
    const auto withSingularPoints = [](Point shift, uint8_t coreQuality) {
        FtrRecord record = madePrint(shift);
        record.header.coreCount = 1;
        record.header.deltaCount = 1;
        record.cores[0] = {.x = static_cast<int16_t>(128 + shift.x),
                           .y = static_cast<int16_t>(160 + shift.y),
                           .direction = 0,
                           .quality = coreQuality,
                           .kind = 0,
                           .secondKind = 0};
        record.deltas[0] = {.x = static_cast<int16_t>(60 + shift.x),
                            .y = static_cast<int16_t>(290 + shift.y),
                            .directions = {0, 80, 160},
                            .quality = 60,
                            .kind = 0,
                            .secondKind = 0};
        return record;
    };
    struct Case {
        int miss;  ///< of B's core, to the right
        uint8_t coreQualityA;
        float nearCore;
    };
    // 40 pixels off: 0.3 + 0.7 x (2500 - 1600) / 1600, give or take the pixel by which the pairs miss.
    for (const Case& test : {Case{0, 60, 1}, Case{40, 60, 0.69375F}, Case{60, 60, 0.3F}, Case{60, 24, 1}}) {
        SCOPED_TRACE(test.miss);
        Comparison work =
            comparisonOf(withSingularPoints({}, test.coreQualityA), withSingularPoints(kShift, 60));
        // Only the warped core moves, after the matching, so the pairs themselves are the same for
        // each miss.
        work.warpedB.cores[0].x = static_cast<int16_t>(work.warpedB.cores[0].x + test.miss);
        const PerMinutia factor = singularFactor(work);
        int near = 0;
        for (int index = 0; index < work.b.count(); ++index) {
            const Point fromCore =
                positionOf(work.warpedB.minutiae[index]) - positionOf(work.warpedB.cores[0]);
            const bool isNear = fitsBox(fromCore, 81) && lengthOf(fromCore) < 81;
            // Minutiae between the two reaches are left unchecked, which keeps small differences
            // in position at the border from mattering.
            const bool isFar = !fitsBox(fromCore, 100);  // and beyond the delta's reach
            // The delta may weigh minutiae too, so those within its reach are excluded from both
            // checks.
            const bool isFarFromDelta =
                !fitsBox(positionOf(work.warpedB.minutiae[index]) - positionOf(work.warpedB.deltas[0]), 81);
            near += isNear ? 1 : 0;
            if (isNear && isFarFromDelta) {
                // One pixel matters here: at 41 instead of 40 the formula gives 0.658 instead of
                // 0.694, within the tolerance.
                EXPECT_NEAR(factor[index], test.nearCore, 0.05);
            }
            if (isFar && isFarFromDelta) {
                EXPECT_EQ(factor[index], 1);
            }
        }
        EXPECT_GT(near, 3);
    }
}

}  // namespace
}  // namespace tevKNL::matcher
