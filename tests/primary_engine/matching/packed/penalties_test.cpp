/*
 * Checks the steps that correct a match score once two prints are aligned, and the decision that
 * weighs the votes. A penalty takes the score so far and an overlay of both prints with their
 * matched pairs, some also take Evidence, and it returns the new score. Scene supplies an overlay
 * that costs nothing by itself, so a change in the score comes from what the test adds. The
 * decision needs Evidence alone, and its table starts from one strong case and weakens it.
 */
#include <gmock/gmock.h>

#include "primary_engine/matching/packed/decision.h"
#include "primary_engine/matching/packed/minutia_penalties.h"
#include "primary_engine/matching/packed/singular_penalties.h"
#include "primary_engine/matching/packed/unmatched_penalties.h"
#include "tests/support/tagged_sets.h"

namespace primary::packed {
namespace {

using support::taggedCore;
using support::taggedDelta;
using support::taggedMinu;

/// Two aligned, clear prints whose four corner minutiae match. A test adds what it is about.
struct Scene {
    // The corners span a square of 400 by 400, so minutiae added inside it lie within the hull of
    // the matched ones. The quality of 50 keeps both prints out of the range that counts as poor.
    Scene() {
        first.minu.meanQuality = second.minu.meanQuality = 50;
        for (const Point corner : {Point{0, 0}, {400, 0}, {400, 400}, {0, 400}})
            match(taggedMinu(corner.x, corner.y));
    }

    // The indices are taken before the minutiae are appended, when size() is still the index that
    // the new one will get. Swapping the order would make each pair point one past its minutia.
    void match(const TaggedMinu& ours, const TaggedMinu& theirs) {
        pairs.firstIdx.append(first.minu.size());
        pairs.secondIdx.append(second.minu.size());
        first.minu.append(ours);
        second.minu.append(theirs);
    }
    void match(const TaggedMinu& both) { match(both, both); }

    [[nodiscard]] Overlay overlay() const { return {first, second, pairs}; }

    TaggedFtrSet first;
    TaggedFtrSet second;
    TaggedMatchPairs pairs{};
};

TEST(PackedPenalties, SingularPointsThatLieApartCost) {
    using Points = std::vector<TaggedSgPoint>;
    // Against one core, a distance of 12 with a turn of 39 is free, and a turn of 40 leaves 300 of
    // 600. Without a turn, distances of 23, 33 and 39 leave 510, 400 and 300. A core that has no
    // counterpart costs nothing.
    const Points core{taggedCore(0, 0)};
    // With two cores on each side, the second ones may lie 49 apart but not 50. Against a single
    // core, count from the nearer one at (0, 50): 103 away is free, 104 leaves half and 130 leaves
    // nothing.
    const Points twoCores{taggedCore(0, 0), taggedCore(0, 50)};
    // Deltas 100 apart that meet deltas 112 apart raise the score by a fifth to 720, in whatever
    // order they are listed. A distance of 160 leaves 420, and 200 leaves nothing on clear prints.
    const Points twoDeltas{taggedDelta(0, 0), taggedDelta(100, 0)};
    // A core and a delta 100 apart earn the same fifth if the other print has them 110 apart, and
    // nothing extra at 152. Direction counts too: with the delta at (0, 100) the distance is
    // equal, yet 200 is left.
    const Points loop{taggedCore(0, 0), taggedDelta(100, 0)};
    struct Case {
        Points first;
        Points second;
        int clear;  ///< What is left of 600,
        int poor;   ///< and when both prints are poor.
    };
    // Names the row in a failure message, counted from 0.
    int number = 0;
    for (const Case& c : std::vector<Case>{{core, {}, 600, 600},
                                           {core, {taggedCore(12, 0, 39)}, 600, 600},
                                           {core, {taggedCore(12, 0, 40)}, 300, 400},
                                           {core, {taggedCore(14, 0, 31)}, 480, 480},
                                           {core, {taggedCore(23, 0)}, 510, 600},
                                           {core, {taggedCore(33, 0)}, 400, 600},
                                           {core, {taggedCore(39, 0)}, 300, 408},
                                           {core, {taggedCore(91, 0, 90)}, 240, 320},
                                           {core, {taggedCore(101, 0, 91)}, 320, 320},
                                           {core, {taggedCore(120, 0, 149)}, 160, 320},
                                           {twoCores, {taggedCore(0, 0), taggedCore(0, 99)}, 600, 600},
                                           {twoCores, {taggedCore(0, 0), taggedCore(0, 100)}, 300, 400},
                                           {twoCores, {taggedCore(0, 153)}, 600, 600},
                                           {twoCores, {taggedCore(0, 154)}, 300, 300},
                                           {twoCores, {taggedCore(0, 180)}, 0, 0},
                                           {twoDeltas, {taggedDelta(112, 0), taggedDelta(0, 0)}, 720, 720},
                                           {twoDeltas, {taggedDelta(0, 0), taggedDelta(160, 0)}, 420, 420},
                                           {twoDeltas, {taggedDelta(0, 0), taggedDelta(200, 0)}, 0, 300},
                                           {loop, {taggedCore(0, 0), taggedDelta(110, 0)}, 720, 720},
                                           {loop, {taggedCore(0, 0), taggedDelta(152, 0)}, 600, 600},
                                           {loop, {taggedCore(0, 0), taggedDelta(0, 100)}, 200, 400},
                                           {loop, {taggedCore(0, 0), taggedDelta(230, 0)}, 0, 400}}) {
        Scene scene;
        scene.first.patternClass = scene.second.patternClass = 4;
        for (const TaggedSgPoint& point : c.first) scene.first.singular.append(point);
        for (const TaggedSgPoint& point : c.second) scene.second.singular.append(point);
        EXPECT_EQ(singularAdjust(600, scene.overlay(), {}), c.clear) << number;
        // At quality 29 both prints count as poor, which mostly softens the cost. The second call
        // starts from 600 again, not from the clear result.
        scene.first.minu.meanQuality = scene.second.minu.meanQuality = 29;
        EXPECT_EQ(singularAdjust(600, scene.overlay(), {}), c.poor) << number;
        ++number;
    }
}

TEST(PackedPenalties, ASharedCoreMakesItsSurroundingsCount) {
    Scene scene;
    scene.first.singular.append(taggedCore(200, 200));
    // These four lie in the first print alone and are not matched. The distances come in
    // neighbouring pairs, 12 and 13, 49 and 50, to catch a limit that moves by one.
    for (const int distance : {12, 13, 49, 50}) scene.first.minu.append(taggedMinu(200 + distance, 200));
    const Evidence unlike{.flow = 90, .coverageFit = 220};
    // A core in one print is no common point to measure from, so neither penalty may act yet,
    // however unlike the evidence is.
    EXPECT_EQ(coreRegionPenalty(100, scene.overlay()), 100);
    EXPECT_EQ(coreProximityPenalty(100, scene.overlay(), unlike), 100);

    scene.second.singular.append(taggedCore(200, 200));
    // Two of the four minutiae now cost 7 each.
    EXPECT_EQ(coreRegionPenalty(100, scene.overlay()), 100 - 7 - 7);
    EXPECT_EQ(coreProximityPenalty(100, scene.overlay(), unlike), 50);

    // This one lies 45 from the shared core, close to the outer two of the first print. It lowers
    // one cost from 7 to 5.
    scene.second.minu.append(taggedMinu(245, 200, 40));
    EXPECT_EQ(coreRegionPenalty(100, scene.overlay()), 100 - 7 - 5);
    // The cost is 12 here, so a score of 3 must stop at 0 and not turn negative.
    EXPECT_EQ(coreRegionPenalty(3, scene.overlay()), 0);
}

TEST(PackedPenalties, MatchesOfUnlikeTypeOrPlaceCost) {
    struct Step {
        int afterTypes;
        int afterPlaces;
    };
    Scene scene;
    EXPECT_TRUE(allTypesAgree(scene.overlay()));
    // The four corners agree, and each step adds one unlike pair to them. Types cost nothing up to
    // three such pairs, 15 at four of eight and 40 at ten of fourteen. Displacement costs more
    // with each pair up to 40 at the fifth, and nothing from the sixth on, when there are ten
    // pairs in all.
    for (const auto [afterTypes, afterPlaces] : {Step{80, 78},
                                                 {80, 77},
                                                 {80, 68},
                                                 {65, 60},
                                                 {65, 40},
                                                 {65, 80},
                                                 {65, 80},
                                                 {60, 80},
                                                 {60, 80},
                                                 {40, 80}}) {
        // Equal but for 8 units in x and the last value. Both penalties start from 80 at each
        // step, so it is the pairs that accumulate and not the costs.
        scene.match(taggedMinu(100, 100, 0, 30, 0), taggedMinu(108, 100, 0, 30, 1));
        EXPECT_EQ(typeMismatchPenalty(80, scene.overlay()), afterTypes) << scene.pairs.firstIdx.size();
        EXPECT_EQ(displacedPairPenalty(80, scene.overlay(), {.flow = 87}), afterPlaces)
            << scene.pairs.firstIdx.size();
    }
    EXPECT_FALSE(allTypesAgree(scene.overlay()));
}

TEST(PackedPenalties, MinutiaeThatTheOtherPrintLacksCost) {
    Scene scene;
    for (const int x : {190, 200, 210}) scene.match(taggedMinu(x, 200));
    // The counts fit the scene, four corners and three pairs in the middle. They stay fixed while
    // minutiae are added below, so changes in the scores come from the overlay.
    const Evidence e{.similarity = 150,
                     .flow = 90,
                     .overlap = 80,
                     .matched = 7,
                     .available = 7,
                     .descriptors = 6,
                     .qualitiesClose = true};
    // Captures the scene by reference and builds a new overlay per call, so it sees later
    // additions. The expected lists below follow this order of functions.
    const auto scores = [&] {
        const Overlay overlay = scene.overlay();
        return std::vector{
            unmatchedNearPenalty(100, overlay, e), missingNearPairsPenalty(100, overlay),
            neighbourhoodPenalty(100, overlay),    isolatedMinuPenalty(100, overlay),
            unmatchedInHullPenalty(100, overlay),  unmatchedInHullPenalty2(100, overlay, e, 50)};
    };
    EXPECT_THAT(scores(), testing::Each(100));

    // Three unmatched minutiae, 25 units from the matched row and well inside the hull, make all
    // six penalties act.
    for (const int x : {195, 200, 205}) scene.first.minu.append(taggedMinu(x, 225, 60));
    EXPECT_THAT(scores(), testing::ElementsAre(88, 72, 85, 75, 85, 85));
    EXPECT_EQ(unmatchedNearPenalty(5, scene.overlay(), e), 0);

    // A minutia in their place excuses them only if it points their way.
    scene.second.minu.append(taggedMinu(200, 226, 180));
    // Direction 180 is half a turn from 60. This stranger ends the cost of isolation but adds to
    // three others, such as 72 falling to 64.
    EXPECT_THAT(scores(), testing::ElementsAre(88, 64, 85, 100, 80, 80));
    // Now one minutia, at most 5 units away in x and 1 in y, excuses all three.
    scene.second.minu[scene.second.minu.size() - 1].dir = 60;
    EXPECT_THAT(scores(), testing::Each(100));
}

TEST(PackedPenalties, ABentTripletCosts) {
    // In the first print the three lie on one line, with the third 20 units from the middle one.
    // Moving it to (180, 215) bends the line by about 37 degrees and is tolerated. At (200, 220)
    // it is still 20 units away, but the bend is a right angle and costs 20.
    for (const auto& [third, score] : {std::pair{taggedMinu(180, 215), 100}, {taggedMinu(200, 220), 80}}) {
        Scene scene;
        scene.match(taggedMinu(200, 200));
        scene.match(taggedMinu(230, 200));
        scene.match(taggedMinu(180, 200), third);
        EXPECT_EQ(tripletConsistencyPenalty(100, scene.overlay()), score);
    }
}

TEST(PackedDecision, WeighsTheVotesByTheOtherEvidence) {
    // Sixteen of 20 available minutiae matched, with good flow and overlap, doubles the 100 votes
    // to 200. The cases below each spoil some of this.
    const Evidence strong{.votes = 100,
                          .similarity = 1200,
                          .flow = 96,
                          .overlap = 90,
                          .matched = 16,
                          .coverageFit = 255,
                          .tableSize = 80,
                          .available = 20,
                          .descriptors = 6,
                          .qualitiesClose = true,
                          .centroidOk = true};
    struct Case {
        void (*change)(Evidence&);
        int worth;  ///< Of the 100 votes, before calibration.
    };
    int number = 0;
    // A larger table makes the same votes worth less: sizes 80, 100, 160 and 400 give 200, 160,
    // 125 and 50. Weak flow on top of size 400 lowers 50 to 32.
    for (const Case& c : std::vector<Case>{
             {[](Evidence&) {}, 200},
             {[](Evidence& e) { e.flow = 86; }, 100},
             {[](Evidence& e) { e.available = 39; }, 100},
             {[](Evidence& e) { e.matched = 5, e.overlap = 40, e.flow = 95; }, 80},
             {[](Evidence& e) { e.matched = 8, e.overlap = 59, e.flow = 93, e.descriptors = 4; }, 90},
             {[](Evidence& e) { e.matched = 6, e.available = 12, e.overlap = 66; }, 140},
             {[](Evidence& e) { e.matched = 11, e.descriptors = 2; }, 160},
             {[](Evidence& e) { e.matched = 11, e.descriptors = 0, e.flow = 94; }, 120},
             {[](Evidence& e) { e.tableSize = 100; }, 160},
             {[](Evidence& e) { e.tableSize = 160; }, 125},
             {[](Evidence& e) { e.tableSize = 160, e.matched = 12, e.descriptors = 1; }, 118},
             {[](Evidence& e) { e.tableSize = 160, e.matched = 7, e.qualitiesClose = false; }, 100},
             {[](Evidence& e) { e.tableSize = 400; }, 50},
             {[](Evidence& e) { e.tableSize = 400, e.flow = 77; }, 32},
             {[](Evidence& e) { e.tableSize = 400, e.matched = 13, e.available = 30, e.descriptors = 2; },
              41}}) {
        // A fresh copy keeps one case from carrying its changes into the next.
        Evidence e = strong;
        c.change(e);
        // The expected worth goes through calibrate as well, so the table can stay in votes
        // whatever the calibration curve looks like.
        EXPECT_EQ(decisionScore(e), calibrate(c.worth)) << number++;
    }
}

}  // namespace

}  // namespace primary::packed
