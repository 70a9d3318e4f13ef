/*
 * Checks the functions that cut patches and line profiles out of an image at an angle. The
 * geometry is tested on a plane image, grey = 5y + 3x, whose value at a position can be computed
 * directly, so expectPatch needs only the step per row and per column. Further groups follow a
 * bending direction field, pin down the fill at the borders by exact greys, and try random
 * positions and sizes on a uniform image.
 */
#include <cmath>
#include <numbers>

#include "image_library/fixed_math.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

// The plane reaches at most 5 * 30 + 3 * 30 = 240, so a fill cannot be mistaken for a sample.
constexpr uint8_t kFill = 255;

/// On a plane, interpolation is exact but for rounding, and a wrong position shows as a wrong grey level.
class Sampling : public testing::Test {
protected:
    static constexpr int kMiddle = 15;

    struct Step {
        double y;
        double x;
    };

    // Direction 0 points down the rows and 60 to the right, hence the cosine goes to y and the
    // sine to x.
    static Step towards(int direction) {
        const double angle = direction * std::numbers::pi / 120;
        return {std::cos(angle), std::sin(angle)};
    }

    /// Expects the middle of the plane at the middle of the patch, and its rows and columns stepping so.
    static void expectPatch(const Grey& patch, Step perRow, Step perCol) {
        forEachPosition(patch.whole(), [&](int y, int x) {
            const int rows = y - patch.rows / 2;
            const int cols = x - patch.cols / 2;
            const double exact = 5 * (kMiddle + rows * perRow.y + cols * perCol.y) +
                                 3 * (kMiddle + rows * perRow.x + cols * perCol.x);
            // Accepts from about 2 below the exact grey up to the grey itself, which leaves room
            // for truncation but hardly for rounding up.
            EXPECT_NEAR(patch[y][x], exact - 1, 1.01) << y << ' ' << x;
        });
    }

    const CImgProc m_imgProc{31, 31};
    const Grey m_plane = greyOf(31, 31, [](int y, int x) { return 5 * y + 3 * x; });
};

TEST_F(Sampling, PatchesAndProfilesLieAlongTheirDirections) {
    for (int direction = 0; direction < kDirections; direction += 7) {
        SCOPED_TRACE(direction);
        const Grey directions(31, 31, static_cast<uint8_t>(direction));
        // Some of the functions fold a direction to its orientation, so that 127 yields the same
        // patch as 7.
        const int orientation = direction % 120;
        const PatchSize tooLarge{20, 20};
        // Smaller than the 41 by 41 samples asked for, so the patch must set the limit. Its
        // corners lie about 10.4 pixels from the middle, inside the image at any angle, so no fill
        // appears.
        Grey patch(7, 21);

        EXPECT_EQ(m_imgProc.RotatePatch(m_plane, kMiddle, kMiddle, direction, tooLarge, patch, kFill), kOk);
        expectPatch(patch, towards(direction - 60), towards(direction));
        EXPECT_EQ(m_imgProc.FlowStripPerp(m_plane, directions, kMiddle, kMiddle, tooLarge, patch, kFill),
                  kOk);
        expectPatch(patch, towards(direction - 60), towards(direction));
        EXPECT_EQ(CImgProc::SampleAlongDir(m_plane, kMiddle, kMiddle, direction, tooLarge, patch, kFill),
                  kOk);
        expectPatch(patch, towards(orientation + 60), towards(orientation));
        EXPECT_EQ(m_imgProc.FlowStrip(m_plane, directions, kMiddle, kMiddle, tooLarge, patch, kFill), kOk);
        expectPatch(patch, towards(orientation + 60), towards(orientation));
        m_imgProc.MultiRotatePatch(std::array<ConstImage, 1>{m_plane}, kMiddle, kMiddle, direction, tooLarge,
                                   std::array<Image, 1>{patch}, kFill);
        expectPatch(patch, towards(direction), towards(direction + 60));

        Grey line(1, 9);
        Grey twin(1, 9);
        CImgProc::DualLineProfile(m_plane, directions, kMiddle, kMiddle, direction, 20, line.values,
                                  twin.values, kFill);
        expectPatch(line, {}, towards(direction + 60));
        EXPECT_EQ(twin, Grey(1, 9, directions[0][0]));
        CImgProc::PerpProfileQ16(m_plane, kMiddle, kMiddle, direction, 4, line.values, kFill);
        expectPatch(line, {}, towards(direction));
        // Only the first extent is non-zero, so the nine samples across the orientation are laid
        // along the single row.
        CImgProc::SampleAlongDir(m_plane, kMiddle, kMiddle, direction, {4, 0}, line, kFill);
        expectPatch(line, {}, towards(orientation + 60));
    }
}

TEST_F(Sampling, WholePixelsLieAlongDigitalLines) {
    // At multiples of 45 degrees the rounded steps are whole pixels, such as (1, 1) for 30, so no
    // interpolation is involved.
    for (int direction = 0; direction < kDirections; direction += 30) {
        SCOPED_TRACE(direction);
        const auto digital = [](int code) {
            return Step{std::round(towards(code).y), std::round(towards(code).x)};
        };
        const int orientation = direction % 120;
        Grey line(1, 9);
        CImgProc::LineProfileT(m_plane, kMiddle, kMiddle, direction, line.values);
        expectPatch(line, {}, digital(direction + 120));
        CImgProc::LineProfile(m_plane, kMiddle, kMiddle, direction, line.values);
        expectPatch(line, {}, digital(direction + 60));
        std::vector<int32_t> means(9);
        // Averaging evenly to both sides of a line leaves a plane's greys as they are.
        CImgProc::AveragedProfile(m_plane, kMiddle, kMiddle, direction, 3, means);
        EXPECT_THAT(means, testing::ElementsAreArray(line.values));

        Grey patch(7, 15);
        EXPECT_EQ(m_imgProc.MultiPatch(std::array<ConstImage, 1>{m_plane}, kMiddle, kMiddle, direction,
                                       {9, 9}, std::array<Image, 1>{patch}, kFill),
                  kOk);
        expectPatch(patch, digital(orientation + 60), digital(orientation + 120));
        EXPECT_EQ(m_imgProc.FlowPatch(m_plane, Grey(31, 31, static_cast<uint8_t>(direction)), kMiddle,
                                      kMiddle, {9, 9}, patch, kFill),
                  kOk);
        expectPatch(patch, digital(orientation + 60), digital(orientation));
    }
}

TEST_F(Sampling, FlowsTurnWhereTheyTakeANewBearing) {
    // Rightwards in the middle, no direction for a while on either side, and downwards beyond.
    const Grey directions =
        greyOf(31, 31, [](int, int x) { return x == kMiddle ? 60 : (std::abs(x - kMiddle) < 6 ? 255 : 0); });
    const auto path = [&](int turnAt, int reach) {
        return greyOf(1, 2 * reach + 1, [&](int, int x) {
            // The sideways part stops growing at turnAt and the rest goes into rows: with turnAt
            // 6, the last sample, 11 steps on, lies 6 to the right and 5 down.
            const int level = std::clamp(x - reach, -turnAt, turnAt);
            return m_plane[kMiddle + x - reach - level][kMiddle + level];
        });
    };
    Grey line(1, 23);
    m_imgProc.FlowPatch(m_plane, directions, kMiddle, kMiddle, {0, 11}, line, kFill);
    EXPECT_EQ(line, path(6, 11));
    m_imgProc.FlowStrip(m_plane, directions, kMiddle, kMiddle, {0, 11}, line, kFill);
    // The first column with a new direction is 6 away; FlowStrip turns two samples later than
    // FlowPatch.
    EXPECT_EQ(line, path(8, 11));

    // Starts on a pixel without a direction, so there is nothing to follow and the whole line is
    // filled.
    EXPECT_EQ(m_imgProc.FlowStrip(m_plane, directions, kMiddle, kMiddle + 1, {0, 11}, line, kFill),
              kBadArgument);
    EXPECT_EQ(line, Grey(1, 23, kFill));
    EXPECT_EQ(m_imgProc.FlowPatch(m_plane, directions, -1, kMiddle, {0, 11}, line, kFill), kBadArgument);
    EXPECT_EQ(m_imgProc.RotatePatch(m_plane, kMiddle, kMiddle, 240, {0, 11}, line, kFill), kBadArgument);
}

TEST_F(Sampling, FillsWhatLiesOutside) {
    Grey patch(3, 4);
    // The greys 84 and 87 are positions (0, 28) and (0, 29). Column 30 is already filled here,
    // whereas MultiRotatePatch below still reads the last pixel, 240. The patch's fourth column
    // lies beyond the 3 by 3 samples asked for.
    m_imgProc.RotatePatch(m_plane, 0, 29, 60, {1, 1}, patch, 7);
    EXPECT_EQ(patch, (Grey{{7, 7, 7, 7}, {84, 87, 7, 7}, {89, 92, 7, 7}}));
    m_imgProc.MultiRotatePatch(std::array<ConstImage, 1>{m_plane}, 30, 30, 0, {1, 1},
                               std::array<Image, 1>{patch}, 7);
    EXPECT_EQ(patch, (Grey{{232, 235, 7, 7}, {237, 240, 7, 7}, {7, 7, 7, 7}}));

    // Writes one row of two from column 2: (1, -1) is outside and gives 9, (1, 0) gives 5. The
    // next call writes column 0, starting at (0.5, 0.5) with 2.5 + 1.5 = 4 and going one image
    // column on to 2.5 + 4.5 = 7.
    m_imgProc.ResamplePatch(m_plane, patch, 1, 2, 2, PointQ16::ofPixel(1, -1), 0, kOneQ16, 9);
    CImgProc::ResamplePatchFast(m_plane, patch, 2, 1, 0, {kOneQ16 / 2, kOneQ16 / 2}, 0, kOneQ16);
    EXPECT_EQ(patch, (Grey{{4, 235, 9, 5}, {7, 240, 7, 7}, {7, 7, 7, 7}}));
    EXPECT_THAT([&] { m_imgProc.ResamplePatch(m_plane, patch, 1, 3, 2, {}, 0, kOneQ16, 9); }, IsRejected());
    // Only one corner is non-zero: 200 * 0.5 * 0.25 = 25.
    EXPECT_EQ(CImgProc::BilinearSample(Grey{{0, 0}, {0, 200}}, {kOneQ16 / 2, kOneQ16 / 4}), 25);
}

TEST(CheckedSampling, GivesOnlyTheImageOrTheFill) {
    Random random;
    for (int trial = 0; trial < 600; ++trial) {
        const CImgProc imgProc = random.geometry(trial % 10 == 0 ? 100 : 12);
        const Grey src(imgProc.rows(), imgProc.cols(), 50);
        const Grey directions = random.grey(imgProc, trial % 2 * 235);
        const int row = random.between(-1, src.rows);
        const int col = random.between(-1, src.cols);
        const int direction = random.between(0, 239);
        const PatchSize size{random.between(0, 70), random.between(0, 70)};
        Grey patch(random.between(1, 9), random.between(1, 140));
        Grey turned = src;
        const auto check = [](const Grey& image) {
            // Any blend of a uniform image's pixels is 50 again, so another value would mean that
            // fill or memory outside was mixed in.
            EXPECT_EQ(std::ranges::count(image.values, 50) + std::ranges::count(image.values, kFill),
                      std::ssize(image.values));
        };
        imgProc.RotatePatch(src, row, col, direction, size, patch, kFill);
        check(patch);
        imgProc.MultiRotatePatch(std::array<ConstImage, 1>{src}, row, col, direction, size,
                                 std::array<Image, 1>{patch}, kFill);
        check(patch);
        imgProc.MultiPatch(std::array<ConstImage, 1>{src}, row, col, direction, size,
                           std::array<Image, 1>{patch}, kFill);
        check(patch);
        for (const auto flow : {&CImgProc::FlowPatch, &CImgProc::FlowStrip, &CImgProc::FlowStripPerp}) {
            (imgProc.*flow)(src, directions, row, col, size, patch, kFill);
            check(patch);
        }
        // Takes the column before the row, and degrees: a direction unit is 1.5 of them.
        CImgProc::RotateImage(src, turned, col, row, 1.5 * direction, kFill);
        check(turned);
    }
}

TEST(WholeImages, AreTurnedAndShrunk) {
    const Grey src{{1, 2, 3}, {4, 7, 6}, {7, 8, 9}};
    Grey dst(3, 3);
    CImgProc::RotateImage(src, dst, 2, 0, 0, kFill);
    EXPECT_EQ(dst, src);
    CImgProc::RotateImage(src, dst, 1, 1, 90, kFill);
    EXPECT_EQ(dst, (Grey{{3, 6, 9}, {2, 7, 8}, {1, 4, 7}}));

    Grey half(1, 1);
    CImgProc::HalfSample(src, half);
    // The mean of 1, 2, 4 and 7 is 3.5 and rounds up, while BlockMean below cuts it to 3. The odd
    // last row and column are dropped.
    EXPECT_EQ(half, (Grey{{4}}));
    dst = Grey(3, 3);
    CImgProc::BlockMean(src, 2, 1, dst, 2);
    EXPECT_EQ(dst, (Grey{{0, 0, 0}, {0, 0, 3}, {0, 0, 0}}));
    EXPECT_THAT([&] { CImgProc::BlockMean(src, 1, 0, dst, 1); }, IsRejected());
}

}  // namespace
}  // namespace imgStd
