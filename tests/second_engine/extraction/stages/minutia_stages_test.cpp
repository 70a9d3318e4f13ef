/*
 * Checks the stages that turn a thinned print into a list of minutiae: marking and recording them,
 * repairing broken or barely attached ridges, measuring directions, dropping false ones and
 * choosing which to keep. Skeletons are drawn from straight lines, so lengths and distances can be
 * read off the coordinates. Many cases come in pairs, one on a limit and one just past it. Stages
 * that reject a minutia only mark it in the list, and survivors compacts a copy to see what is
 * left.
 */
#include <gmock/gmock.h>

#include "second_engine/extraction/stages/broken_ridges.h"
#include "second_engine/extraction/stages/digital_line.h"
#include "second_engine/extraction/stages/false_minutiae.h"
#include "second_engine/extraction/stages/minutia_detection.h"
#include "second_engine/extraction/stages/minutia_directions.h"
#include "second_engine/extraction/stages/ridge_count.h"
#include "second_engine/extraction/stages/tracing.h"
#include "tests/support/canvas.h"

namespace tevKNL {

// Found by argument-dependent lookup, so it must stay outside the unnamed namespace. int{} makes a
// byte print as a number, not as a character.
void PrintTo(const RawMinu& minutia, std::ostream* out) {
    *out << "kind " << int{minutia.kind} << " at " << minutia.x << ", " << minutia.y << " towards "
         << int{minutia.direction};
}

namespace {

using support::Canvas;
using Minutiae = std::vector<RawMinu>;
using Lines = std::vector<std::pair<Point, Point>>;

constexpr int kSide = 100;
// 240 codes make a full turn, and y grows downwards. An ending's direction points into its ridge,
// not out of the free end.
constexpr uint8_t kDown = 0, kRight = 60, kUp = 120, kLeft = 180;

RawMinu ending(int x, int y, uint8_t direction) { return RawMinu::at({x, y}, FtrMinu::kEnding, direction); }
RawMinu forking(int x, int y, uint8_t direction) {
    return RawMinu::at({x, y}, FtrMinu::kBifurcation, direction);
}

Canvas skeletonOf(const Lines& lines) {
    Canvas skeleton{kSide, kSide};
    for (const auto& [from, to] : lines) {
        for (const Point point : lineThroughPoints(from, to)) skeleton[point.y][point.x] = kPlainRidge;
    }
    return skeleton;
}

/// Three lines from (50, 50) to these offsets.
Canvas star(Point a, Point b, Point c) {
    const Point centre{50, 50};
    return skeletonOf({{centre, centre + a}, {centre, centre + b}, {centre, centre + c}});
}

RawMinuList listOf(const Minutiae& minutiae) {
    RawMinuList list;
    for (const RawMinu& minutia : minutiae) list.append(minutia);
    return list;
}

Minutiae survivors(RawMinuList list) {
    list.compact();
    return {list.entries().begin(), list.entries().end()};
}

/// With a binary print that is all ridge, and so has no necks.
Minutiae record(Canvas& skeleton) {
    RawMinuList list;
    recordMinu(skeleton, Canvas{kSide, kSide, kBlack}, Canvas{kSide, kSide, 128}, list);
    return survivors(list);
}

TEST(SecondMinutiae, ALineRoundsHalvesAwayFromItsStart) {
    // The longer axis advances one pixel a step. At x = 2 the exact y is -0.5, which goes to -1,
    // away from the start.
    EXPECT_EQ(lineThroughPoints({0, 0}, {4, -1}),
              (std::vector<Point>{{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -1}}));
    EXPECT_EQ(lineThroughPoints({1, 3}, {0, 0}), (std::vector<Point>{{1, 3}, {1, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(lineThroughPoints({7, 7}, {7, 7}), (std::vector<Point>{{7, 7}}));
}

TEST(SecondMinutiae, MarkingLabelsPointsByTheRidgesThatMeetThere) {
    Canvas skeleton = skeletonOf({{{10, 10}, {20, 10}},
                                  {{15, 10}, {15, 15}},
                                  {{30, 30}, {40, 30}},
                                  {{35, 25}, {35, 35}},
                                  {{60, 60}, {60, 60}}});
    const Canvas mask = Canvas{kSide, kSide, 128}.fill({20, 10, 21, 11}, 0);
    // The T gives two endings and a fork, its right end being masked; the cross gives four endings
    // and a complex point: 3 + 5 = 8. The lone pixel is erased and not counted.
    EXPECT_EQ(MarkMinutia(skeleton, mask), 8);
    EXPECT_EQ(skeleton[10][10], kEndingPoint);
    EXPECT_EQ(skeleton[10][15], kBifurcationPoint);
    EXPECT_EQ(skeleton[30][35], kComplexPoint);
    EXPECT_EQ(skeleton[60][60], kNoRidge);
    EXPECT_EQ(skeleton[10][20], kPlainRidge) << "masked";
}

TEST(SecondMinutiae, EndingsPointIntoRidgesOfAtLeastFourPixelsEvenAtTheBorder) {
    Canvas skeleton = skeletonOf({{{0, 0}, {3, 0}}, {{20, 20}, {22, 20}}, {{99, 60}, {99, 99}}});
    EXPECT_EQ(record(skeleton), (Minutiae{ending(0, 0, kRight), ending(3, 0, kLeft), ending(99, 60, kDown),
                                          ending(99, 99, kUp)}));
}

TEST(SecondMinutiae, AForkOfSpursIsErasedUnlessItsRidgeIsShortToo) {
    struct Case {
        int stem;
        int spurs;
        bool isKept;
    };
    // Spurs of 3 are long enough to stay. Spurs of 2 go when the stem has 9 steps but stay when it
    // has 8, and with a stem of 2 all three branches are that short and the fork goes again.
    for (const Case c : {Case{20, 3, true}, {9, 2, false}, {8, 2, true}, {2, 2, false}}) {
        Canvas skeleton = star({-c.stem, 0}, {c.spurs, c.spurs}, {c.spurs, -c.spurs});
        const Minutiae found = record(skeleton);
        EXPECT_EQ(std::ranges::count(found, forking(50, 50, kLeft)), c.isKept) << c.stem;
        EXPECT_EQ(skeleton[51][51] != kNoRidge, c.isKept) << c.stem;
    }
}

TEST(SecondMinutiae, RecordingStopsAt500) {
    // Each even row holds 20 dashes of four pixels, the least length that counts, and so 40
    // endings. Twelve rows give 480, and the last 20 come from ten dashes in row 24, the tenth of
    // which ends at x = 49.
    Canvas skeleton = Canvas::painted(kSide, kSide, [](int y, int x) { return y % 2 == 0 && x % 5 != 0; });
    const Minutiae found = record(skeleton);
    ASSERT_EQ(found.size(), 500U);
    EXPECT_EQ(found.back(), ending(49, 24, kLeft));
}

TEST(SecondMinutiae, ABranchThatHangsOnByOnePixelBecomesAnEnding) {
    // Whitens a 3 by 3 square, then blackens its top row and the middle pixels of the other two,
    // so that the ridge is one pixel wide at (x, y). `binary` is taken by value, which leaves the
    // caller's print unchanged.
    const auto withNeckAt = [](Canvas binary, int x, int y) {
        return binary.fill({x - 1, y - 1, x + 2, y + 2}, kWhite)
            .fill({x - 1, y - 1, x + 2, y}, kBlack)
            .fill({x, y, x + 1, y + 2}, kBlack);
    };
    const Canvas oneNeck = withNeckAt(Canvas{kSide, kSide, kBlack}, 50, 53);
    const RawMinu bifurcation = forking(50, 50, kLeft);

    Canvas skeleton = star({-20, 0}, {20, 0}, {0, 20});
    Canvas binary = oneNeck;
    const RawMinu result = checkBifurcation(skeleton, binary, bifurcation);
    // The new ending is the first pixel past the neck at y = 53. The pixels from the fork to the
    // neck are erased, and the line across stays whole.
    EXPECT_EQ(result, ending(50, 54, kDown));
    EXPECT_TRUE(skeleton == skeletonOf({{{30, 50}, {70, 50}}, {{50, 54}, {50, 70}}}));
    EXPECT_EQ(binary[53][50], kWhite);

    // With a branch of 5 only two pixels would remain past the neck, so the minutia is deleted
    // instead. Below, necks on two branches leave the bifurcation as it was.
    EXPECT_TRUE(checkBifurcation(star({-20, 0}, {20, 0}, {0, 5}), Canvas{oneNeck}, bifurcation).isDeleted());
    EXPECT_EQ(checkBifurcation(star({-20, 0}, {20, 0}, {0, 20}), withNeckAt(oneNeck, 47, 50), bifurcation),
              bifurcation);
}

TEST(SecondMinutiae, EndingsThatFaceEachOtherAreJoined) {
    // The first ending's ridge lies to its left, so a partner has to lie to the right with its own
    // ridge leading on. A gap of 15 is joined, 16 is not. The angle allowed shrinks with the gap:
    // 22 codes at a gap of 4, but 15 at a gap of 15.
    const std::pair<RawMinu, bool> partners[] = {
        {ending(55, 50, kRight), true},      {ending(56, 50, kRight), false},
        {ending(55, 50, kRight + 15), true}, {ending(55, 50, kRight + 16), false},
        {ending(44, 50, kRight + 22), true}, {ending(44, 50, kRight + 23), false},
        {ending(40, 58, kRight), false},     {forking(45, 50, kRight), false}};
    for (const auto& [partner, isJoined] : partners) {
        SCOPED_TRACE(testing::PrintToString(partner));
        RawMinuList list = listOf({ending(40, 50, kLeft), partner});
        Canvas skeleton{kSide, kSide};
        connectBrokenRidge(skeleton, list);
        EXPECT_EQ(survivors(list).size(), isJoined ? 0U : 2U);
        EXPECT_TRUE(skeleton == skeletonOf(isJoined ? Lines{{{40, 50}, partner.position()}} : Lines{}));
    }
}

TEST(SecondMinutiae, DirectionsNeedLongRidges) {
    EXPECT_EQ(endingDirection(skeletonOf({{{50, 50}, {35, 50}}}), {50, 50}), kLeft);
    EXPECT_EQ(endingDirection(skeletonOf({{{50, 50}, {36, 50}}}), {50, 50}), kNoDirection);
    // 20 pixels are long enough, but the ridge turns back and ends 3 pixels from where it began.
    const Canvas hook = skeletonOf({{{50, 50}, {58, 50}}, {{59, 51}, {59, 52}}, {{58, 53}, {50, 53}}});
    EXPECT_EQ(endingDirection(hook, {50, 50}), kNoDirection);

    EXPECT_EQ(bifurcationDirection(star({-20, 0}, {20, 16}, {20, -16}), {50, 50}), kRight);
    EXPECT_EQ(bifurcationDirection(star({0, -10}, {16, 20}, {-16, 20}), {50, 50}), kDown);
    EXPECT_EQ(bifurcationDirection(star({0, 20}, {16, -20}, {-16, -20}), {50, 50}), kUp);
    // A branch of 10 steps was enough above; 9 are not.
    EXPECT_EQ(bifurcationDirection(star({0, -9}, {16, 20}, {-16, 20}), {50, 50}), kNoDirection);
}

TEST(SecondMinutiae, MinutiaeNearTheBorderOrTheBackgroundAreDropped) {
    struct Case {
        int x;
        int backgroundX;
        int kept;
    };
    // Columns 8 to 91 are far enough from the border. Background must be at least 9 columns away
    // on the left but only 7 on the right, so the limits differ by side.
    for (const Case c : {Case{8, 99, 1},
                         {7, 99, 0},
                         {91, 0, 1},
                         {92, 0, 0},
                         {50, 41, 1},
                         {50, 42, 0},
                         {50, 57, 1},
                         {50, 56, 0}}) {
        RawMinuList list = listOf({ending(c.x, 50, kRight)});
        const Canvas orientation = Canvas{kSide, kSide}.fill({c.backgroundX, 50, c.backgroundX + 1, 51}, 128);
        FtrRecord result;
        DeleteFalseMinutiea(skeletonOf({{{c.x, 50}, {c.x, 20}}}), orientation, Canvas{kSide, kSide}, list,
                            result);
        EXPECT_EQ(result.header.minuCount, c.kept) << c.x << ", " << c.backgroundX;
        if (c.kept == 0) continue;
        // The list said kRight. The direction is measured anew on the skeleton, where the ridge
        // runs up.
        EXPECT_EQ(result.minutiae[0], (FtrMinu{static_cast<int16_t>(c.x), 50, kUp, 32, FtrMinu::kEnding}));
    }
}

TEST(SecondMinutiae, FiveNeighboursMakeACrowd) {
    for (const int fifth : {19, 20}) {
        // Four neighbours lie within 19 pixels, the slanting one at about 18.2, and count even
        // without a direction. The fifth decides: at 19 it makes the crowd, at 20 it does not.
        RawMinuList list = listOf({ending(50, 50, 0), ending(69, 50, 0), ending(31, 50, 0), ending(50, 69, 0),
                                   ending(68, 53, kNoDirection), ending(50, 50 - fifth, 0)});
        markCrowdedMinutiae(list);
        EXPECT_EQ(list.entries()[0].isDeleted(), fifth == 19);
    }
}

TEST(SecondMinutiae, ClosePairsCancel) {
    // Directions are compared around the circle: 10 and 148 differ by 138 one way and 102 the
    // other, and 102 is enough where 101 is not. Forks that point the same way cancel only when
    // closer still. In the last list one fork survives, because a cancelled minutia takes no
    // further partner.
    const std::pair<Minutiae, size_t> listsAndSurvivors[] = {
        {{ending(0, 0, 10), forking(4, 2, 112)}, 0},
        {{ending(0, 0, 10), forking(4, 2, 111)}, 2},
        {{ending(0, 0, 10), ending(5, 0, 130)}, 2},
        {{forking(0, 0, 10), forking(5, 3, 148)}, 0},
        {{forking(0, 0, 10), forking(6, 0, 130)}, 2},
        {{forking(0, 0, 10), forking(2, 1, 10)}, 0},
        {{forking(0, 0, 10), forking(2, 2, 10)}, 2},
        {{forking(0, 0, 10), forking(1, 0, 10), forking(2, 0, 10)}, 1}};
    for (const auto& [minutiae, count] : listsAndSurvivors) {
        RawMinuList list = listOf(minutiae);
        deleteClosePairs(list);
        EXPECT_EQ(survivors(list).size(), count) << testing::PrintToString(minutiae);
    }
}

TEST(SecondMinutiae, EachRidgeThatALineMeetsCountsOnce) {
    // The ridge at x = 60 lies beyond the end and is not met. The line along y = 40 runs over
    // seven ridge pixels, yet they count as one. In the diagonal case x + y is 91 on the ridge but
    // even on the line, so they share no pixel, and the crossing must still be found.
    const std::tuple<Lines, Point, int> cases[] = {
        {{{{43, 0}, {43, 99}}, {{47, 0}, {47, 99}}, {{60, 0}, {60, 99}}}, {50, 42}, 2},
        {{{{42, 40}, {48, 40}}}, {50, 40}, 1},
        {{{{40, 51}, {51, 40}}}, {50, 50}, 1},  // slips between two of its pixels
        {{}, {40, 40}, 0}};
    for (const auto& [lines, end, count] : cases) {
        EXPECT_EQ(ridgeCountBetween(skeletonOf(lines), Canvas{kSide, kSide, 1}, {40, 40}, end), count);
    }
}

TEST(SecondMinutiae, ThreeEndingsInARowNearTheBackgroundAreACut) {
    const auto survivorsOf = [](const RawMinu& last, int backgroundY, int secondRidgeX) {
        RawMinuList list = listOf({ending(38, 50, kUp), ending(50, 50, kUp), last});
        const Canvas skeleton = skeletonOf({{{44, 0}, {44, 99}}, {{secondRidgeX, 0}, {secondRidgeX, 99}}});
        const Canvas orientation = Canvas{kSide, kSide}.fill({0, backgroundY, kSide, kSide}, 128);
        deleteCutLineTriples(skeleton, orientation, Canvas{kSide, kSide}, list);
        return survivors(list).size();
    };
    // Three limits at once: 17 pixels to the middle ending, 10 codes off parallel, and background
    // 15 rows below. Each later case breaks one condition, and then all three endings stay.
    EXPECT_EQ(survivorsOf(ending(67, 50, kUp + 10), 65, 56), 0U);
    EXPECT_EQ(survivorsOf(ending(68, 50, kUp), 65, 56), 3U) << "too far";
    EXPECT_EQ(survivorsOf(ending(62, 50, kUp + 11), 65, 56), 3U) << "not parallel";
    EXPECT_EQ(survivorsOf(ending(62, 54, kUp), 65, 56), 3U) << "not in a row";
    EXPECT_EQ(survivorsOf(ending(62, 50, kUp), 66, 56), 3U) << "not near the background";
    EXPECT_EQ(survivorsOf(ending(62, 50, kUp), 65, 90), 3U) << "no ridge between";
}

TEST(SecondMinutiae, OfMoreThan150TheMostCentralAreKept) {
    Minutiae minutiae;
    for (int x = 10; x < 160; ++x) minutiae.push_back(ending(x, 100, 7));
    FtrRecord result;
    selectMinutiae(listOf(minutiae), 200, 400, result);
    EXPECT_EQ(result.header.minuCount, 150);
    EXPECT_EQ(result.minutiae[0].x, 10);

    // The image's middle is (200, 100), so the fork is the nearest, at 10 pixels. With 151
    // candidates the furthest, x = 10, drops out, and the result runs from near to far. Exactly
    // 150 kept their order above.
    minutiae.push_back(forking(200, 90, 7));
    selectMinutiae(listOf(minutiae), 200, 400, result);
    EXPECT_EQ(result.header.minuCount, 150);
    EXPECT_EQ(result.minutiae[0].x, 200);
    EXPECT_EQ(result.minutiae[149].x, 11);
}

}  // namespace
}  // namespace tevKNL
