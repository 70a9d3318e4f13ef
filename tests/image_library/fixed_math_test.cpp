/*
 * Checks the fixed-point maths against the floating-point library and against values worked by
 * hand. One group recomputes lookup tables entry by entry; the others call the functions for
 * angles, lengths and lines at the points where they wrap, round or lose low bits. Directions
 * count 240 to the circle and orientations 120, and the expected angles follow from that scale.
 */
#include "image_library/fixed_math.h"

#include <cmath>
#include <numbers>

#include "image_library/segments.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

// One direction unit in radians: 240 make the circle and 60 a right angle.
constexpr double kStep = std::numbers::pi / 120;

TEST(Tables, HoldWhatTheMathLibraryComputes) {
    forEachPosition({0, 0, 128, 128}, [](int y, int x) {
        EXPECT_EQ(atanTable[y][x], std::lround(std::atan2(y, x) / kStep)) << y << ' ' << x;
        EXPECT_EQ(hypotTable[y][x], std::lround(std::hypot(y, x))) << y << ' ' << x;
    });
    for (int i = 0; i < 1024; ++i) EXPECT_EQ(sqrtTable[i], std::lround(std::sqrt(i))) << i;
    forEachPosition({0, 0, 32, 32}, [](int radius, int i) {
        const double square = radius * radius;
        // Radius 0 never divides by its zero square, as no i is below it. Radius 2 at i = 1 gives
        // 128 * 3 / 4 = 96.
        EXPECT_EQ(parabolaWeightTable[radius][i],
                  i < radius ? std::ceil(128 * (square - i * i) / square) : 0);
    });
    forEachPosition({0, 0, kMaxLineSteps, kDirections}, [](int direction, int index) {
        const double sine = std::sin(direction * kStep);
        const double cosine = std::cos(direction * kStep);
        EXPECT_EQ(sinTableQ16[direction], std::lround(65536 * sine));
        EXPECT_EQ(cosTableQ16[direction], std::lround(65536 * cosine));
        // Scaled so that the longer axis advances exactly index + 1 pixels; direction 30 at index
        // 0 gives (1, 1).
        const double scale = (index + 1) / std::max(std::abs(sine), std::abs(cosine));
        const Point offset = lineOffset(direction, index);
        EXPECT_EQ(offset.x, std::lround(scale * cosine));
        EXPECT_EQ(offset.y, std::lround(scale * sine));
        if (direction >= kOrientations) return;
        EXPECT_EQ(10 * lineLenTable[direction][index] + lineLenTenthsTable[direction][index],
                  std::floor(std::sqrt(100 * (offset.x * offset.x + offset.y * offset.y))));
    });
}

TEST(Angles, WrapRoundTheCircle) {
    EXPECT_EQ(wrapDirection(239 + 239), 238);
    EXPECT_EQ(directionDifference(3, 238), 5);
    EXPECT_EQ(directionDistance(238, 3), 5);
    EXPECT_EQ(directionDistance(0, 120), 120);
    EXPECT_EQ(orientationDistance(2, 119), 3);
    // dirNext still takes 8 as 0, but 9 and -1 give -1.
    EXPECT_EQ((std::array{dirOpposite(0), dirNext(7), dirPrev(0), dirNext(8), dirNext(9), dirPrev(-1)}),
              (std::array{4, 0, 7, 1, -1, -1}));
}

TEST(Angles, OfVectorsAreWithinRoundingInEveryQuadrant) {
    EXPECT_EQ((std::array<int, 6>{lutAtan2(0, 0), lutAtan2(5, 0), lutAtan2(0, -5), lutAtan2(-5, 0),
                                  lutAtan2(-1, 100), lutAtan2(-1, -100)}),
              (std::array{0, 60, 120, 180, 0, 120}));
    // A side of 128 is past the table's end, so the entry for the halved sides (1, 64) is
    // expected.
    EXPECT_EQ(lutAtan2(3, 128), atanTable[1][64]);
    Random random;
    for (int i = 0; i < 20000; ++i) {
        const int reach = 1 << random.between(1, 29);
        const int y = random.between(-reach, reach);
        const int x = random.between(-reach, reach);
        ASSERT_LT(lutAtan2(y, x), kDirections);
        // The remainder folds the gap across the wrap: 239 against -0.6 is off by 0.4, not 239.6.
        const double error = std::remainder(lutAtan2(y, x) - std::atan2(y, x) / kStep, kDirections);
        ASSERT_LE(std::abs(error), reach < 128 ? 0.5 : 1.1) << y << ' ' << x;
    }
}

TEST(Lengths, LoseTheLowBitsOfLargeValues) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {lutHypot(127, 127), 180},
        {lutHypot(129, 0), 128},
        {lutHypot(303, 403), 500},
        {lutSqrt(1023), 32},
        {lutSqrt(1100), 34},
        {lutSqrt(4095), 64},
        {lutSqrt(4500), 68},
        {lutSqrt(UINT32_MAX), 65536},
        {intHypot(46339, 46339), 65533},
        {intHypot(65535, 0), 65534},
        {intSqrt(UINT32_MAX), 65535},
        {lutPointDist(1, 1, 10, 1, 10), 9},
        {lutPointDist(1, 1, 1, 11, 10), kTooFar},
        {lutPointDist(0, 0, -6, 8, 10), kTooFar},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    // A floor root changes only at perfect squares, so testing both sides of each one settles the
    // values between.
    for (uint32_t root = 1; root < 65536; ++root) {
        ASSERT_EQ(intSqrt(root * root), root);
        ASSERT_EQ(intSqrt(root * root - 1), root - 1);
    }
}

TEST(Lines, AreFittedTurnedAndLaidOut) {
    const std::array xs = {0, 10, 20, 30};
    EXPECT_EQ(lsqDirection(std::array{1, 9, 21, 30}, xs), 150);
    EXPECT_EQ(lsqDirection(std::array{30, 20, 10, 0}, xs), 90);
    EXPECT_EQ(lsqDirection(xs, std::array{7, 7, 7, 7}), 120);
    EXPECT_EQ(lsqDirection({}, {}), 120);

    EXPECT_EQ(rotateQ15(100, 10, 0, 32768), (Point{-10, 100}));
    // Halves go down, 0.5 to 0 and -0.5 to -1.
    EXPECT_EQ(rotateQ15(1, -1, 16384, 0), (Point{0, -1}));
    // Index 63 is the 64th step, at 15 degrees the offset (64, 17), so the start is (100 - 64, 100
    // - 17).
    EXPECT_EQ(dirSegment({100, 100}, 10, 63).from, (Point{36, 83}));
    EXPECT_EQ(dirSegmentPerp({100, 100}, 10, 63).from, (Point{83, 164}));
    EXPECT_EQ((std::array{roundDiv(5, 2), roundDiv(-5, 2), roundDiv(5, 0)}), (std::array{3, -2, 0}));
}

}  // namespace
}  // namespace imgStd
