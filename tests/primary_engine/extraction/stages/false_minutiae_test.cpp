/*
 * Checks the filter that marks false minutiae and the step that then removes them. The filter
 * changes no positions and drops nothing: it overwrites a minutia's direction with a code for the
 * reason, and compaction later removes the entries with negative directions. The tests therefore
 * compare lists of directions, in which a surviving minutia still shows its own value. Each rule
 * is probed on both sides of its limit with the other rules kept quiet.
 */
#include "primary_engine/extraction/stages/false_minutiae.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "primary_engine/extraction/stages/pixel_codes.h"

namespace primary {
namespace {

// The type comes last so that a plain ending needs only three numbers.
struct Placed {
    int x;
    int y;
    int dir;
    int type = FtrMinutiae::kEnding;
};

FtrMinutiae minutiaeAt(std::initializer_list<Placed> placed) {
    FtrMinutiae minutiae;
    for (const Placed& p : placed) minutiae.addMinutia({p.x, p.y, p.dir, p.type, 0, 0});
    return minutiae;
}

std::vector<int> directionsAfter(FtrMinutiae minutiae, bool closePairs = true, const RowImage* grey = nullptr,
                                 const RowImage& field = RowImage{100, 100}) {
    // Works on the copy taken by value, so callers can filter the same set again with other
    // options. Without a grey image the patch check does not run, and the default field has no
    // background.
    filterFalseMinutiae(grey, field, minutiae, closePairs);
    return {minutiae.minuDir.begin(), minutiae.minuDir.begin() + minutiae.minuCount};
}

TEST(FalseMinutiae, ACrowdOfMoreThanSixIsMarked) {
    // Six within 14 pixels of one another leave each five neighbours; a seventh gives each six.
    const FtrMinutiae six =
        minutiaeAt({{40, 40, 0}, {46, 40, 10}, {52, 40, 20}, {40, 46, 30}, {46, 46, 40}, {52, 46, 50}});
    EXPECT_EQ(directionsAfter(six), (std::vector{0, 10, 20, 30, 40, 50}));
    FtrMinutiae seven = six;
    seven.addMinutia({46, 43, 60, 0, 0, 0});
    // All seven are marked, so a minutia that is already marked still counts as a neighbour. If it
    // dropped out at once, the others would be left with five and survive.
    EXPECT_EQ(directionsAfter(seven), std::vector<int>(7, kCrowdedMinutia));
}

TEST(FalseMinutiae, NearlyOppositeMinutiaeAtVeryShortRangeAreMarkedInPairs) {
    const int fork = FtrMinutiae::kBifurcation;
    // Endings face each other at distance 1 but not at 4, bifurcations at 4 but not at 6.
    // Directions 10 and 112 differ by 102, which is 18 short of half a turn and just enough; 101
    // is not. For 200 and 80 the difference is 120 again.
    const std::pair<FtrMinutiae, std::vector<int>> cases[] = {
        {minutiaeAt({{40, 40, 10}, {41, 40, 130}}), {kFacingMinutia, kFacingMinutia}},
        {minutiaeAt({{40, 40, 10}, {44, 40, 130}}), {10, 130}},
        {minutiaeAt({{40, 40, 10, fork}, {44, 40, 130, fork}}), {kFacingMinutia, kFacingMinutia}},
        {minutiaeAt({{40, 40, 10, fork}, {46, 40, 130, fork}}), {10, 130}},
        {minutiaeAt({{40, 40, 10}, {41, 40, 111}}), {10, 111}},
        {minutiaeAt({{40, 40, 10}, {41, 40, 112}}), {kFacingMinutia, kFacingMinutia}},
        {minutiaeAt({{40, 40, 200}, {41, 40, 80}}), {kFacingMinutia, kFacingMinutia}},
        // A minutia marked with one partner takes no further part.
        {minutiaeAt({{40, 40, 10}, {41, 40, 130}, {40, 41, 130}}), {kFacingMinutia, kFacingMinutia, 130}},
    };
    for (const auto& [minutiae, expected] : cases) {
        EXPECT_EQ(directionsAfter(minutiae), expected) << testing::PrintToString(expected);
        // With the pair rule switched off the same sets come back unchanged, so no other rule
        // touches them.
        EXPECT_EQ(directionsAfter(minutiae, false),
                  std::vector(minutiae.minuDir.begin(), minutiae.minuDir.begin() + minutiae.minuCount));
    }
}

TEST(FalseMinutiae, MinutiaeNearTheEdgeOrTheBackgroundAreMarked) {
    RowImage field{100, 100};
    field[70][70] |= kBackgroundBit;
    // With 100 pixels a side, positions 10 to 89 are clear of the edge. The background pixel at
    // (70, 70) marks minutiae 10 away in both x and y, on either side, but not the one 11 away.
    const FtrMinutiae minutiae = minutiaeAt(
        {{9, 50, 1}, {10, 50, 2}, {50, 89, 3}, {50, 90, 4}, {80, 80, 5}, {81, 81, 6}, {60, 60, 7}});
    EXPECT_EQ(directionsAfter(minutiae, true, nullptr, field),
              (std::vector{kMinutiaAtBorder, 2, 3, kMinutiaAtBorder, kMinutiaAtBorder, 6, kMinutiaAtBorder}));
}

TEST(FalseMinutiae, OnlyMinutiaeWithRidgesAcrossThemSurviveThePatchCheck) {
    const FtrMinutiae minutiae = minutiaeAt({{50, 50, 0}, {30, 60, 60}, {60, 30, 100}});
    const RowImage flat{100, 100, 128};
    EXPECT_EQ(directionsAfter(minutiae, true, &flat), std::vector<int>(3, kMinutiaWithoutRidges));

    // Ridges along x, 9 pixels apart. A patch measures the change across its minutia's direction, so only
    // minutiae that point along the ridges see them.
    RowImage ridges{100, 100};
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            ridges[y][x] = static_cast<uint8_t>(128 + 100 * std::cos(2 * std::numbers::pi * y / 9));
    }
    // Directions 0 and 120 run along x and survive. Directions 60 and 180 run across the ridges,
    // so their patches see no change.
    EXPECT_EQ(
        directionsAfter(minutiaeAt({{50, 50, 0}, {30, 70, 120}, {70, 30, 60}, {25, 25, 180}}), true, &ridges),
        (std::vector{0, 120, kMinutiaWithoutRidges, kMinutiaWithoutRidges}));
}

TEST(FalseMinutiae, CompactionKeepsTheOthersInOrder) {
    FtrMinutiae minutiae = minutiaeAt({{1, 1, -15}, {2, 2, 5}, {3, 3, -1}, {4, 4, 7}});
    // This list does not move with the others: after compaction its first entry is still 9,
    // although the first minutia left was the second before.
    minutiae.minuMatched = {9, 8, 7, 6};
    compactMinutiae(minutiae);
    ASSERT_EQ(minutiae.minuCount, 2);
    EXPECT_EQ(minutiae.minuX[0], 2);
    EXPECT_EQ(minutiae.minuDir[1], 7);
    EXPECT_EQ(minutiae.minuMatched[0], 9);
    FtrMinutiae none = minutiaeAt({{1, 1, -25}, {2, 2, -45}});
    compactMinutiae(none);
    EXPECT_EQ(none.minuCount, 0);
}

}  // namespace
}  // namespace primary
