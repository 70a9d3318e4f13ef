/*
 * Follows minutiae of a small image from ridge tracing to the final list. Drawn ridges are traced
 * from seeds, which labels the ridge and yields candidates where it ends or meets another trace;
 * later cases remove false candidates, rate them and select the best. Ridge density and trace
 * coverage, measured from the same kinds of maps, are checked in between. Directions count 240
 * units to the full turn, so 120 points along negative x, and y grows downwards.
 */
#include <climits>

#include <gmock/gmock.h>

#include "primary_engine/extraction/small_image/coverage.h"
#include "primary_engine/extraction/small_image/minutia_selection.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/ridge_density.h"
#include "primary_engine/extraction/small_image/ridge_following.h"
#include "tests/primary_engine/extraction/small_image/drawing.h"

namespace primary::small_image {
namespace {

/// Ridges of one level finger: each is darkest along its line, and the valleys rise without a flat top.
struct LevelRidges {
    struct Line {
        Point from;
        Point to;
    };

    explicit LevelRidges(const std::vector<Line>& lines)
        : ridges{drawn(120, 48, [&](int x, int y) {
              int nearest = INT_MAX;
              for (const Line& line : lines) {
                  for (const Point p : lineWalk(line.from, line.to))
                      nearest = std::min(nearest, squaredDistance(p, {x, y}));
              }
              return std::min(25 * std::sqrt(nearest), 255.0);
          })} {}

    RowImage ridges;
    RowImage field{120, 48, 0};
    LabelMap labels{field};
    // Declared last because members are initialised in order of declaration and this one is built
    // from the other three. Tracing through it changes `labels`, which the tests read afterwards.
    RidgeScene scene{ridges, field, labels};
};

constexpr LevelRidges::Line kUpperRidge{{0, 12}, {120, 12}};
constexpr LevelRidges::Line kLowerRidge{{0, 28}, {120, 28}};

TEST(RidgeFollowing, ARidgeAcrossTheFingerGivesNoCandidateAndIsTracedOnce) {
    LevelRidges finger{{kUpperRidge, kLowerRidge}};
    MinuCandList candidates;
    Label next = 1;
    EXPECT_TRUE(traceRidgeFrom({60, 14}, finger.scene, candidates, next));
    // A different seed beside the same ridge: the labels left by the first call stop it, so no
    // second label is used up.
    EXPECT_FALSE(traceRidgeFrom({20, 15}, finger.scene, candidates, next));
    EXPECT_TRUE(candidates.empty());
    EXPECT_EQ(next, 2);
    // The label covers row 11, next to the line at row 12, but does not reach the seed's own row
    // 14.
    for (int x = 3; x < 117; ++x) EXPECT_EQ((finger.labels[{x, 11}]), 1) << x;
    EXPECT_EQ((finger.labels[{60, 14}]), kUntraced);
}

TEST(RidgeFollowing, ARidgeThatStopsGivesAnEndingThatPointsBackAlongIt) {
    LevelRidges finger{{kUpperRidge, {{0, 20}, {70, 20}}, kLowerRidge}};
    const MinuCandList candidates = scanRidgeSeeds(finger.scene);
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_EQ(candidates[0].type, kEnding);
    EXPECT_LE(squaredDistance(candidates[0].position, {73, 20}), 5 * 5);
    // The ridge lies to the left of its end, so the direction along it is half a turn.
    EXPECT_EQ(candidates[0].dir, kHalfTurn);
}

TEST(RidgeFollowing, AnEndNextToTheSeedTakesItsDirectionFromTheOtherWalk) {
    const std::vector<LevelRidges::Line> lines{kUpperRidge, {{0, 20}, {70, 20}}, kLowerRidge};
    // The seed is two pixels from the end of the line, and this single walk reports -1 for the
    // direction. The temporary scene lives until the end of the statement, and the later trace
    // gets a fresh one without any labels from this walk.
    const std::optional<MinuCand> alone = followRidgeEnd({68, 20}, 0, LevelRidges{lines}.scene, 1);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->dir, -1);

    // Starts with the list already at its limit, so the new candidate has to take the place of the
    // last entry.
    MinuCandList candidates(kMaxMinuCands);
    Label next = 1;
    traceRidgeFrom({68, 20}, LevelRidges{lines}.scene, candidates, next);
    ASSERT_EQ(candidates.size(), kMaxMinuCands) << "a full list does not grow";
    EXPECT_EQ(candidates.back().position, alone->position);
    EXPECT_EQ(candidates.back().dir, kHalfTurn);
}

TEST(RidgeFollowing, ARidgeThatRunsIntoATracedOneGivesABifurcationBetweenTheBranches) {
    LevelRidges finger{{kUpperRidge, {{0, 20}, {60, 20}}, {{60, 20}, {84, 12}}, kLowerRidge}};
    const MinuCandList candidates = scanRidgeSeeds(finger.scene);
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_EQ(candidates[0].type, kBifurcation);
    EXPECT_LE(squaredDistance(candidates[0].position, {78, 13}), 7 * 7);
    // Seen from the junction, the upper ridge runs back at 120 and the slanting one, 24 pixels
    // left and 8 down, at about 108. The direction halfway between them is 114.
    EXPECT_NEAR(candidates[0].dir, 114, 6);
}

TEST(RidgeDensity, IsSixPeriodsMeasuredWhereverTheFingerIsPlain) {
    const auto density = [](int orientation, double period, int firstRow, const SgPointSet& points = {}) {
        RowImage binary = waves(200, 300, orientation, period);
        for (uint8_t& pixel : binary.pixels()) pixel = pixel < 128 ? kRidge : kValley;
        const RowImage field = drawn(200, 300, [&](int x, int y) {
            return y < firstRow || x > 120 || x < 80 ? kBackground : orientation;
        });
        return measureRidgeDensity(binary, field, points);
    };
    EXPECT_NEAR(density(0, 10, 0), 60, 1);
    EXPECT_NEAR(density(80, 8, 0), 48, 1);
    // Six periods of 25 would be 150, but the result stops at 120.
    EXPECT_EQ(density(0, 25, 0), 120);
    EXPECT_NEAR(density(60, 10, 240), 60, 1) << "only the lowest samples lie on the finger";
    // The finger is now only the strip from row 240 down, and a delta within it spoils the
    // remaining samples. With nothing left to measure the density is 0.
    SgPointSet points;
    points.deltas.append({110, 255});
    EXPECT_EQ(density(60, 10, 240, points), 0);
}

TEST(MeasureCoverage, IsTheShareOfTheFingerOnTheRimOfATrack) {
    RowImage field{200, 200, 0};
    LabelMap labels{field};
    // The traces are drawn while the whole field is still finger, and run to column 49. The finger
    // is later cut to columns 0 to 44, so the ends of the tracks lie outside the measured part.
    for (int y = 1; y < 200; y += 9) drawTraceSegment({0, y}, {49, y}, {field, field, labels}, 1);
    EXPECT_EQ(measureCoverage({}, RowImage{200, 200, kBackground}, labels), 0);

    paint(field, {45, 0}, {155, 200}, kBackground);
    // Traces repeat every nine rows and four of those rows count as rim, which gives 1020 / 9 =
    // 113 after truncation. A field without finger gives 0 above.
    EXPECT_EQ(measureCoverage({}, field, labels), 255 * 4 / 9);
}

TEST(RemoveFalseMinutiae, AppliesEachRuleUpToItsLimit) {
    const auto crowd = [](size_t size) {
        // A centre with six points about 10 pixels around it; shortening the list keeps the
        // centre. Points on opposite sides of the ring are about 20 apart, so only the centre can
        // reach six neighbours. Bifurcations keep the broken ridge rule out of the way.
        MinuCandList all{{{50, 50}}, {{60, 50}}, {{55, 59}}, {{45, 59}}, {{40, 50}}, {{45, 41}}, {{55, 41}}};
        for (MinuCand& each : all) each.type = kBifurcation;
        all.resize(size);
        return all;
    };
    struct Case {
        const char* name;
        MinuCandList candidates;
        size_t kept;
    };
    // An ending points back along its own ridge, so 120 on the left and 0 on the right leave a gap
    // between two ridge pieces, while 0 and 120 describe one short ridge. The cases come in pairs
    // on either side of a limit: a gap of 13 or 14, a spacing of 4 or 5, 7 or 8 pixels from the
    // border, 6 or 7 from the background, 15 or 16 from a core.
    const std::vector<Case> cases{
        {"broken ridge", {{{40, 50}, 120}, {{53, 50}, 0}}, 0},
        {"gap too wide", {{{40, 50}, 120}, {{54, 50}, 0}}, 2},
        {"short ridge", {{{40, 50}, 0}, {{50, 50}, 120}}, 2},
        {"ending and bifurcation", {{{40, 50}, 120}, {{50, 50}, 0, kBifurcation}}, 2},
        {"five neighbours", crowd(6), 6},
        {"six neighbours", crowd(7), 6},
        {"four apart", {{{50, 50}}, {{54, 50}}}, 0},
        {"five apart", {{{50, 50}}, {{55, 50}}}, 2},
        {"at the border", {{{7, 50}}, {{50, 192}}}, 0},
        {"inside the border", {{{8, 50}}, {{50, 191}}}, 2},
        {"at the background", {{{174, 50}}}, 0},
        {"clear of the background", {{{173, 50}}}, 1},
        {"at a core", {{{115, 100}}}, 0},
        {"clear of the core, at a delta", {{{116, 100}}}, 1},
    };
    RowImage field{200, 200, 0};
    paint(field, {180, 0}, {20, 200}, kBackground);
    SgPointSet points;
    points.cores.append({{100, 100}});
    points.deltas.append({120, 100});
    // Copies the case because the removal edits the candidate list in place.
    for (Case c : cases) {
        removeFalseMinutiae(c.candidates, points, field);
        EXPECT_EQ(c.candidates.size(), c.kept) << c.name;
    }
}

TEST(SelectMinutiae, DropsPoorCandidatesAndWeakOpposedPairs) {
    // Quality 10 is too low and 11 is enough. The pair at 50 and 57 is opposed with 34 on both
    // sides and goes; the pair at 70 and 77 stays because one of them has 35. The result runs from
    // the highest quality down.
    const MinuList list = selectMinutiae({{{10, 20}, 0, kEnding, 10},
                                          {{30, 20}, 0, kEnding, 11},
                                          {{50, 20}, 0, kEnding, 34},
                                          {{57, 20}, 120, kEnding, 34},
                                          {{70, 20}, 0, kEnding, 34},
                                          {{77, 20}, 120, kBifurcation, 35}},
                                         drawn(100, 40, [](int x, int) { return x < 80 ? 0 : 30; }));
    // Four of the eleven columns sampled around (77, 20), and one around (70, 20), are 45 degrees off.
    EXPECT_THAT(std::vector(list.begin(), list.end()),
                testing::ElementsAre(TaggedMinu{77, 20, 120, 46, 35, 1}, TaggedMinu{70, 20, 0, 11, 34, 0},
                                     TaggedMinu{30, 20, 0, 0, 11, 0}));
}

TEST(SelectMinutiae, KeepsTheFirstFiftyOfEqualQuality) {
    MinuCandList candidates;
    for (int i = 0; i < 60; ++i) candidates.push_back({{i, 5}});
    // Row 5 lies just below this image of five rows, so no candidate is on it and they share the
    // same rating. The selection must then keep the order of the input and cut it at 50.
    rateMinutiaQuality(candidates, RowImage{30, 5, 200});
    const MinuList list = selectMinutiae(candidates, RowImage{60, 10});
    ASSERT_EQ(list.size(), 50);
    for (int i = 0; i < 50; ++i) EXPECT_EQ((Point{list[i].x, list[i].quality}), (Point{i, 63}));
}

}  // namespace
}  // namespace primary::small_image
