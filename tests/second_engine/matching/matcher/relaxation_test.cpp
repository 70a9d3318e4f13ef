/*
 * Checks how rotation hypotheses between two prints are refined, using a made print and a turned
 * copy whose true rotation is known. Hypotheses are paired, cut to a shortlist and then refined
 * once per vector width from the same start, so that the results can be compared exactly.
 */
#include "second_engine/matching/matcher/relaxation.h"

#include <ranges>

#include "second_engine/matching/matcher/local_structure.h"
#include "tests/second_engine/matching/matcher/made_prints.h"

namespace tevKNL::matcher {
namespace {

constexpr int kTurn = 16;

/// The made print turned by kTurn about the middle of its image, its directions off by up to three steps.
FtrRecord turnedPrint() {
    FtrRecord record = madePrint();
    const Point centre{record.header.width / 2, record.header.height / 2};
    int index = 0;
    for (FtrMinu& minutia : record.minutiae | std::views::take(record.header.minuCount)) {
        // Turned backwards by kTurn, so that bringing this print onto the made one takes a
        // rotation of plus kTurn.
        const Point turned = rotateAbout(positionOf(minutia), kFullTurn - kTurn, centre);
        minutia.x = toCoordinate(turned.x);
        minutia.y = toCoordinate(turned.y);
        // The added error cycles through -3 to 3 by index. The result can fall below 0 before it
        // is normalised: 0 - 16 - 3 becomes 221.
        minutia.direction = static_cast<uint8_t>(normalTurn(minutia.direction - kTurn + index++ % 7 - 3));
    }
    return record;
}

MatchSide sideOf(const FtrRecord& record) {
    MatchSide side;
    side.load(record);
    buildRidgeCnt(side);
    buildLocal(side, 200);
    return side;
}

TEST(PlateauCentre, IsTheMiddleOfTheFirstRunOfTheHighestVote) {
    struct Case {
        std::vector<int> votes;
        int centre;
    };
    // A run of even length yields the later of its two middles: votes 1 and 2 give 2. Only the
    // first run counts, and a run at the end is not joined to one at the start.
    const Case cases[] = {{{7}, 0},          {{0, 0, 0}, 1},          {{1, 3, 3, 3, 2}, 2},
                          {{5, 1, 5, 5}, 0}, {{2, 4, 4, 1, 4, 4}, 2}, {{0, 0, 1, 1}, 3}};
    for (const Case& test : cases) EXPECT_EQ(plateauCentre(test.votes), test.centre) << test.votes.size();
}

TEST(RefineRotations, TurnsEachHypothesisToWhereItsNeighboursAgreeAtEitherVectorWidth) {
    const MatchSide a = sideOf(madePrint());
    const MatchSide b = sideOf(turnedPrint());
    TevMatchArgs limits;
    limits.maxRotation = kFullTurn;
    Hypotheses narrow;
    ASSERT_TRUE(pairHypotheses(a, b, limits, narrow));
    keepTopHyp(narrow, 16);
    // Copied before the first refinement, so both widths start from the same rotations.
    Hypotheses wide = narrow;

    refineRotations(a, b, narrow, VectorWidth::kNarrow);
    int sameMinutia = 0;
    for (const WeightedPair& pair : narrow.shortlist) {
        // Turning kept the order of the minutiae, so equal indices mark the true pairs, the only
        // ones with a known rotation.
        if (pair.a != pair.b) continue;
        ++sameMinutia;
        EXPECT_LE(directionDistance(narrow[pair].rotation, kTurn), 1) << int{pair.a};
    }
    // Makes sure that the loop did check a good number of pairs.
    EXPECT_GT(sameMinutia, 30);

    if (widestVectors() != VectorWidth::kWide)
        GTEST_SKIP() << "This processor has no vectors of eight lanes.";
    refineRotations(a, b, wide, VectorWidth::kWide);
    for (const WeightedPair& pair : narrow.shortlist) ASSERT_EQ(wide[pair].rotation, narrow[pair].rotation);
}

}  // namespace
}  // namespace tevKNL::matcher
