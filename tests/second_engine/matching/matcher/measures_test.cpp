/*
 * Checks the factors and sums that a matcher derives from two overlaid prints, against values
 * worked out by hand. Most tests start from one comparison of a made print with a shifted copy of
 * itself, which is built once and shared. A test that changes cells, pairs or alignment does so on
 * its own copy, so the order in which the tests run has no effect. Evidence and factors are arrays
 * indexed by the minutia of B in a pair.
 */
#include <cmath>

#include "second_engine/matching/matcher/cell_overlap.h"
#include "second_engine/matching/matcher/cell_similarity.h"
#include "second_engine/matching/matcher/factors.h"
#include "second_engine/matching/matcher/final_pairing.h"
#include "second_engine/matching/matcher/score.h"
#include "second_engine/matching/matcher/summary_measures.h"
#include "tests/second_engine/matching/matcher/made_prints.h"

namespace tevKNL::matcher {
namespace {

constexpr Point kShift{12, -8};

/// Two touches of a made print whose cells all show ridges of one orientation.
const Comparison& overlaidPrints() {
    // Built on the first call and then shared. The reference is const, so a test has to copy it
    // before changing anything.
    static const Comparison comparison = [] {
        FtrRecord a = madePrint();
        FtrRecord b = madePrint(kShift);
        addCells(a);
        addCells(b);
        return comparisonOf(a, b);
    }();
    return comparison;
}

// Adds the turn to each valid cell without bringing the sum back below 120. A turn of 60 therefore
// stays in the range that orientAgreement accepts only for cells that start below 60.
void turnWarpedCells(Comparison& comparison, int turn) {
    for (const Cell cell : comparison.a.grid.cells()) {
        FtrCell& laid = cellIn(comparison.warpedB, cell);
        // Invalid cells stay as they are, so a turn alters directions but not which cells are
        // present.
        if (laid.isValid()) laid.orientation = static_cast<uint8_t>(laid.orientation + turn);
    }
}

TEST(OrientAgreement, IsFullUpToFiveStepsAndFallsToNothingAtSeventeen) {
    struct Case {
        int first;
        int second;
        std::optional<float> agreement;
    };
    // Distance 11 lies halfway between 5 and 17 and gives 0.5. Orientations wrap at 120, so from
    // 119 to 10 is 1 + 10 = 11 steps as well. 120 is no orientation at all, hence no value instead
    // of 0.
    for (const Case& test : {Case{10, 10, 1}, Case{10, 15, 1}, Case{10, 21, 0.5F}, Case{10, 27, 0},
                             Case{119, 10, 0.5F}, Case{10, 120, std::nullopt}}) {
        EXPECT_EQ(orientAgreement(test.first, test.second), test.agreement)
            << test.first << " " << test.second;
    }
}

TEST(CellOverlap, CountsAndWeighsTheCellsThatBothPrintsShowAlike) {
    const Comparison& same = overlaidPrints();
    const OverlapCells counts = countOverlapCells(same);
    // Cells are 32 pixels wide, so a record of 256 x 360 has 8 columns and 11 whole rows, 88
    // cells.
    EXPECT_EQ(counts.a, 88);
    EXPECT_EQ(counts.b, 88);
    EXPECT_GT(counts.agree, 70);
    EXPECT_EQ(overlapAreaFactor(same), 1);
    const OrientAgreement agreement = cellOrientAgreement(same);
    EXPECT_FLOAT_EQ(agreement.agree, 1);
    // Each fraction divides the agreeing cells by the cell count of its own print, here 88 for
    // both.
    EXPECT_FLOAT_EQ(agreement.fractionA, static_cast<float>(counts.agree) / 88);
    EXPECT_FLOAT_EQ(agreement.fractionB, static_cast<float>(counts.agree) / 88);
    EXPECT_FLOAT_EQ(cellOrientCorrelation(same), 1);
    EXPECT_EQ(cellConflictFactor(same.a.record, same.warpedB), 1);
    EXPECT_EQ(footprintFactor(same).factor, 1);
    EXPECT_EQ(windowMinCell(same, {5, 4}, 2, 39, false), 16);
    EXPECT_EQ(windowMinCell(same, {5, 4}, 2, 40, true), 17);

    // A quarter turn: the cells overlap, but no two agree.
    Comparison crossed = same;
    // 60 of 120 steps is the greatest distance two orientations can have, well past the 17 at
    // which agreement ends.
    turnWarpedCells(crossed, 60);
    EXPECT_EQ(countOverlapCells(crossed).agree, 0);
    EXPECT_EQ(overlapAreaFactor(crossed), 0);
    EXPECT_NEAR(cellOrientAgreement(crossed).agree, 0, 1e-4);
    EXPECT_EQ(cellOrientCorrelation(crossed), 0);
    EXPECT_EQ(footprintFactor(crossed).factor, 1);  // it goes by where the cells are

    // Two cells of another kind that disagree each take an eighth.
    Comparison conflicting = same;
    for (const Cell cell : {Cell{2, 2}, Cell{7, 5}}) {
        cellIn(conflicting.warpedB, cell).kind = 128;
        cellIn(conflicting.warpedB, cell).orientation = 40;
    }
    // The losses multiply: two conflicts leave 0.765625, not 1 - 2/8 = 0.75.
    EXPECT_FLOAT_EQ(cellConflictFactor(conflicting.a.record, conflicting.warpedB), 0.875F * 0.875F);

    Comparison apart = same;
    // Weight 0 takes a cell out of the footprint. B keeps columns 3 to 7 and A, below, columns 0
    // to 5. They share columns 3 to 5, which is 3 of A's 6.
    for (const Cell cell : apart.a.grid.cells()) cellIn(apart.warpedB, cell).weight = cell.col < 3 ? 0 : 40;
    for (const Cell cell : apart.a.grid.cells()) cellIn(apart.a.record, cell).weight = cell.col > 5 ? 0 : 40;
    EXPECT_EQ(footprintFactor(apart).factor, 1);  // half of A's cells are in common
    // Rewrites every weight of A, which now ends at column 2, just before B begins.
    for (const Cell cell : apart.a.grid.cells()) cellIn(apart.a.record, cell).weight = cell.col > 2 ? 0 : 40;
    EXPECT_EQ(footprintFactor(apart).factor, 0);  // none in common
}

TEST(CellOverlap, RestrictsTheComparisonToWhereTheCellsAgreeOrPairsLie) {
    // Only the upper half of the print keeps its pairs.
    Comparison work = overlaidPrints();
    PairList upper = work.pairs.list;
    upper.removeIf([&](const WeightedPair& pair) { return work.warpedPosition(pair.b).y >= 150; });
    setFinalPairs(work, upper);
    // Copied before the restriction, which must leave the pairs as they are.
    const PairList before = work.pairs.list;
    // With all cells crossed none agrees any more, so lying near a pair is the only ground left
    // for keeping a cell.
    turnWarpedCells(work, 60);
    ASSERT_TRUE(restrictToOverlap(work));
    EXPECT_TRUE(std::ranges::equal(work.pairs.list, before));

    // The expected result: the cell under each pair, in A's coordinates, and the ring of cells
    // around it.
    CellGrid<bool> nearPair{work.a.grid, false};
    for (const WeightedPair& pair : before) {
        for (const Cell cell : work.a.grid.around(cellOf(work.warpedPosition(pair.b), work.a.grid), 1))
            nearPair[cell] = true;
    }
    int emptied = 0;
    for (const Cell cell : work.a.grid.cells()) {
        emptied += nearPair[cell] ? 0 : 1;
        EXPECT_EQ(cellIn(work.a.record, cell).isValid(), nearPair[cell]);
        // The restriction only takes cells away, so a cell of B must also have been valid before.
        // The shared comparison still tells, as turning cells does not change their validity.
        EXPECT_EQ(cellIn(work.warpedB, cell).isValid(),
                  nearPair[cell] && cellIn(overlaidPrints().warpedB, cell).isValid());
    }
    // Without this the checks above would also hold if the pairs covered the whole grid and
    // nothing had to be emptied.
    EXPECT_GT(emptied, 0);
    for (int index = 0; index < work.a.count(); ++index) {
        // A minutia outside the kept cells keeps its index and only loses its quality, so the
        // indices in the pairs still hold.
        EXPECT_EQ(work.a.minutia(index).quality,
                  nearPair[cellOf(work.a.position(index), work.a.grid)] ? kMadeQuality : 0);
    }
}

TEST(DensityMaps, SpreadEachFlaggedMinutiaOverTheCellsAroundIt) {
    FtrRecord record = support::recordWith({{.x = 48, .y = 48, .direction = 0, .quality = 40, .type = 1},
                                            {.x = 200, .y = 300, .direction = 0, .quality = 40, .type = 1}});
    addCells(record);
    OverlapFlags flags{};
    // Only the first minutia is flagged; the second must add nothing to the map.
    flags[0] = Overlap::kInside;
    const CellGrid<float> map = minuDensityMap(record, flags);
    // All three values fit 10 / (1 + distance / 8) with the remainder of the division dropped: 10
    // / 1, then 10 / (1 + 4), then 10 / (1 + 37).
    EXPECT_FLOAT_EQ(map[(Cell{1, 1})], 10);          // at the centre: a quarter of its quality
    EXPECT_FLOAT_EQ(map[(Cell{1, 2})], 2);           // 32 pixels away: a fifth of that
    // The centre of this cell is at x 208, y 304, right beside the unflagged minutia, whose share
    // would show at once.
    EXPECT_FLOAT_EQ(map[(Cell{9, 6})], 10.0F / 38);  // 302 pixels from the one flagged
    cellIn(record, {1, 2}).kind = 0;
    // A cell of kind 0 gets no density, however near the minutia is.
    EXPECT_EQ(minuDensityMap(record, flags)[(Cell{1, 2})], 0);

    EXPECT_FLOAT_EQ(densityCorrelation(record, record, map, map), 1);
    CellGrid<float> inverse = map;
    for (const Cell cell : gridOf(record.header).cells()) inverse[cell] = -map[cell];
    // Opposite maps give 0 and not -1. A map of one value has no variation to correlate, and gives
    // 0 too.
    EXPECT_EQ(densityCorrelation(record, record, map, inverse), 0);
    EXPECT_EQ(densityCorrelation(record, record, map, CellGrid<float>{gridOf(record.header), 3.0F}), 0);
}

TEST(SummaryMeasures, RateTheAlignmentAndTheSharesOfExpectedPairs) {
    Comparison work = overlaidPrints();
    const int pairs = work.pairs.list.size();
    PerMinutia evidence{};
    for (const WeightedPair& pair : work.pairs.list) evidence[pair.b] = 2;
    const PairQualitySums sums = pairQualitySums(work, evidence);
    EXPECT_EQ(sums.b, static_cast<float>(pairs * kMadeQuality));
    EXPECT_EQ(sums.aByEvidence, static_cast<float>(2 * pairs * kMadeQuality));
    EXPECT_EQ(maxPairScore(work, evidence), 2);
    EXPECT_GT(meanCellMaxScore(work, evidence), 1);
    EXPECT_LE(meanCellMaxScore(work, evidence), 2);

    const OverlapQualitySums qualities = overlapQualitySums(work);
    EXPECT_EQ(qualities.totalB, 35 * kMadeQuality);
    EXPECT_GE(qualities.insideA, static_cast<float>(pairs * kMadeQuality));

    const std::optional<MatchRatios> ratios = expectedMatchRatioB(work);
    // Stops the test here, as the lines below read the optional.
    ASSERT_TRUE(ratios.has_value());
    EXPECT_GT(ratios->expected, 0.75F);
    EXPECT_GT(ratios->quality, 0.75F);

    struct Ratios {
        float ofB;
        float ofA;
        float factor;
    };
    for (const Ratios& test : {Ratios{0.75F, 0.75F, 1}, Ratios{0.1F, 0.9F, 0.01F}, Ratios{0.9F, 0.1F, 0.01F},
                               Ratios{0.4375F, 0.75F, std::sqrt(0.51F)}}) {
        // The lower share decides whichever print it belongs to: 0.1 beside 0.9 gives 0.01 in both
        // orders. From 0.75 on both sides there is no loss.
        EXPECT_FLOAT_EQ(ratioFactor(work, test.ofB, test.ofA), test.factor) << test.ofB << " " << test.ofA;
    }

    struct Motion {
        Point shift;
        int rotation;
        float plausibility;
    };
    // Records of 256 x 360: free up to 128 x 128 pixels and 30 steps, impossible beyond 256 x 270 pixels
    // and the 240 steps of the maximum rotation.
    for (const Motion& test :
         {Motion{{0, 0}, 0, 1}, Motion{{-128, 128}, 210, 1}, Motion{{257, 0}, 0, 0.2F},
          Motion{{0, -271}, 0, 0.2F}, Motion{{192, 0}, 0, std::pow(0.7F, 0.33333334F)}}) {
        // Rotation wraps at 240, so 210 is 30 steps the other way and still free.
        work.alignment.shift = test.shift;
        work.alignment.rotation = test.rotation;
        // A shift of 192 is halfway from 128 to 256. The expected value is the cube root of 0.7,
        // about 0.888.
        EXPECT_FLOAT_EQ(alignmentPlausibility(work, kFullTurn), test.plausibility)
            << test.shift.x << " " << test.shift.y;
    }
    work.alignment.rotation = 61;
    // The loop leaves a shift of 192 behind; it is cleared so that the rotation alone lowers the
    // result.
    work.alignment.shift = {};
    EXPECT_FLOAT_EQ(alignmentPlausibility(work, 42), 0.2F);  // beyond max(42, 60) steps
}

TEST(FinalScore, GainsForFewMinutiaeAndFewPairsAndTopsOutOnOverwhelmingEvidence) {
    struct Case {
        int minutiae;  ///< on each side
        int pairs;
        float evidence;  ///< of each pair
        float score;
        bool isConclusive;
    };
    // The sum is 5 plus the evidence of all pairs. It is multiplied by 77 / minutiae, held at
    // 1.925 from 40 minutiae on, and by 0.8 with four pairs; then 1000 is taken off and the rest
    // multiplied by 1.12. Twelve minutiae and four pairs of 100 give 77 / 12 x 405 x 0.8 = 2079,
    // so the score is 1079 x 1.12 = 1208.48.
    const Case cases[] = {
        {41, 10, 299.5F, (1.925F * 3000 - 1000) * 1.12F, false},  // 5 + 2995 is not above 3000
        {41, 10, 299.6F, 9999, true},
        {12, 4, 100, (77.0F / 12 * 405 * 0.8F - 1000) * 1.12F, false},
        {11, 5, 100, (7.0F * 505 - 1000) * 1.12F, false},
        {40, 5, 100, 0, false},  // 1.925 x 505 is below 1000
        {11, 10, 290, 9999, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        Comparison work = overlaidPrints();
        // Only the count is set; no minutiae are added to fill it.
        work.a.record.header.minuCount = static_cast<uint8_t>(test.minutiae);
        work.b.record.header.minuCount = static_cast<uint8_t>(test.minutiae);
        PairList pairs;
        PerMinutia evidence{};
        for (int i = 0; i < test.pairs; ++i) {
            pairs.append(makePair(i, i, 1));
            evidence[i] = test.evidence;
        }
        setFinalPairs(work, pairs);
        const Verdict verdict = finalScore(work, evidence);
        EXPECT_NEAR(verdict.score, test.score, 0.01);
        // Conclusive depends on the sum before any gain. The last case reaches 9999 only because 7
        // x 2905 overshoots the cap, and stays inconclusive as 2905 is not above 3000.
        EXPECT_EQ(verdict.isConclusive, test.isConclusive);
    }
}

TEST(SummaryMeasures, WeighPairsByTheirDistancesFromReferencePoints) {
    const Comparison& work = overlaidPrints();
    const WeightedPair& first = work.pairs.list[0];
    const Point onA = work.a.position(first.a);
    PerMinutia factor = neutralFactor();
    // Both reference points are the same spot in A's coordinates, so the two minutiae of a pair
    // lie equally far from them.
    refDistanceFactor(work, {.b = onA, .a = onA, .distanceTolerance = 4, .bearingTolerance = 4}, factor);
    for (const WeightedPair& pair : work.pairs.list) EXPECT_EQ(factor[pair.b], 1.5F);

    // The first call left 1.5 in every paired entry, so the factors start afresh.
    factor = neutralFactor();
    refDistanceFactor(
        work, {.b = onA + Point{200, 0}, .a = onA, .distanceTolerance = 4, .bearingTolerance = 4}, factor);
    for (const WeightedPair& pair : work.pairs.list) EXPECT_LT(factor[pair.b], 1);
}

}  // namespace
}  // namespace tevKNL::matcher
