#include "second_engine/extraction/image_crop.h"

#include <gtest/gtest.h>

#include "second_engine/extraction/stages/finger_location.h"
#include "tests/support/canvas.h"
#include "tests/support/second_engine.h"

namespace tevKNL {
namespace {

using imgStd::RoiRect;
using support::Canvas;

/// The origin that a crop reports, which must be where its window came from.
Point checkedOrigin(const CImgCrop& crop, const Canvas& source, const Canvas& window) {
    Point origin;
    crop.GetCropOrigin(origin.y, origin.x);
    EXPECT_TRUE(window == source.window(origin, window.rows(), window.cols()));
    return origin;
}

Point cropAuto(const Canvas& source, int rows, int cols, CImgCrop& crop) {
    Canvas window{rows, cols};
    EXPECT_EQ(crop.Crop(source.data(), source.rows(), source.cols(), window.data(), rows, cols, 2), 0);
    return checkedOrigin(crop, source, window);
}

Point cropAuto(const Canvas& source, int rows, int cols) {
    CImgCrop crop;
    return cropAuto(source, rows, cols, crop);
}

/// A gentle slope of grey: without ridges, but not blank.
Canvas glass(int rows, int cols) {
    return Canvas::painted(rows, cols, [&](int, int x) { return 120 + 100 * x / cols; });
}

TEST(ImageCrop, PlacesTheWindowAboutACentreAndInsideTheSource) {
    const Canvas source = Canvas::noise(50, 61, 1);
    Canvas window{11, 20};
    CImgCrop crop;
    const std::pair<Point, Point> centresAndOrigins[] = {
        {{30, 25}, {20, 19}}, {{0, 0}, {0, 0}}, {{60, 49}, {41, 39}}, {{INT32_MIN, INT32_MAX}, {0, 39}}};
    for (const auto& [centre, origin] : centresAndOrigins) {
        crop.CropAt(source.data(), 50, 61, centre.y, centre.x, window.data(), 11, 20);
        EXPECT_EQ(checkedOrigin(crop, source, window), origin);
    }

    crop.Crop(source.data(), 50, 61, window.data(), 11, 20, 0);
    EXPECT_EQ(checkedOrigin(crop, source, window), (Point{21, 20}));

    window = Canvas{11, 20};
    crop.Crop(source.data(), 50, 61, window.data(), 11, 20, CImgCrop::kModeNone);
    EXPECT_TRUE(window == Canvas(11, 20));
}

TEST(ImageCrop, CentresTheWindowOnTheWeightedCentroidOfAMask) {
    const std::pair<Canvas, Point> masksAndOrigins[] = {
        {Canvas{50, 61}, {21, 20}},
        {Canvas{50, 61}.fill({20, 10, 21, 11}, 10).fill({41, 30, 42, 31}, 30), {26, 19}},
        {Canvas{50, 61}.fill({58, 47, 61, 50}, 255), {41, 39}},
    };
    for (const auto& [mask, origin] : masksAndOrigins) {
        Canvas window{11, 20};
        CImgCrop crop;
        crop.CropByMask(mask.data(), 50, 61, window.data(), 11, 20);
        EXPECT_EQ(checkedOrigin(crop, mask, window), origin);
    }
}

TEST(ImageCrop, FindsTheEdgesOfALineAcrossRowsAndColumnsAlike) {
    struct Case {
        std::vector<int> marks;  ///< in each row of 100 pixels
        int code;
        int first;
        int last;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 80, 90, 80, 0, 0, 0, 0}, 0, 5, 5},
        {{0, 0, 0, 20, 80, 90, 90, 80, 20, 0, 0, 0}, 0, 4, 7},
        {{0, 0, 0, 0, 74, 74, 0, 0, 0, 0}, 21, -1, -1},      // too broken
        {{60, 60, 60, 60, 95, 60, 60, 60, 60}, 21, -1, -1},  // does not stand out
        {{60, 60, 60, 60, 96, 60, 60, 60, 60}, 0, 2, 6},     // nor does this, but it is unbroken
        {{0, 0, 0, 0, 90, 60, 60, 60, 60, 60}, 0, 4, 8},     // has only a first edge
        {{60, 60, 60, 60, 60, 90, 0, 0, 0, 0}, 0, 1, 5},     // has only a last edge
        {{90, 0, 0, 0, 0, 0}, 0, 0, 0},
        {{0, 0, 0, 0, 0, 90}, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        constexpr int kOffset = 3;
        const int size = kOffset + static_cast<int>(c.marks.size());
        const auto isMarked = [&](int line, int along) {
            return line < kOffset || along < c.marks[line - kOffset];
        };
        const Canvas rows = Canvas::painted(size, 100, isMarked);
        const Canvas cols = Canvas::painted(100, size, [&](int y, int x) { return isMarked(x, y); });

        int first = kOffset - 1;
        int last = kOffset - 1;
        EXPECT_EQ(CImgCrop::RowBandEdges(rows, {0, kOffset, 100, size}, first, last), c.code);
        EXPECT_EQ(std::pair(first - kOffset, last - kOffset), std::pair(c.first, c.last));
        first = last = kOffset - 1;
        EXPECT_EQ(CImgCrop::ColBandEdges(cols, {kOffset, 0, size, 100}, first, last), c.code);
        EXPECT_EQ(std::pair(first - kOffset, last - kOffset), std::pair(c.first, c.last));
    }
}

TEST(ImageCrop, TheFrameLiesInsideTheLinesNearTheBorder) {
    Canvas marks{200, 300};
    marks.fill({0, 10, 300, 11}, 255).fill({280, 0, 281, 200}, 255).fill({0, 100, 300, 101}, 255);
    RoiRect frame;
    CImgCrop::FrameRect(marks, frame);
    EXPECT_EQ(frame, (RoiRect{2, 12, 278, 198}));
}

TEST(ImageCrop, StartsTheWindowAboveTheTipOfTheLargestFinger) {
    const Canvas source = glass(800, 900)
                              .paste(Canvas::grating(100, 100, 20, 9), {140, 140})
                              .paste(Canvas::grating(300, 260, 20, 9), {400, 300});
    const Point origin = cropAuto(source, 400, 300);
    EXPECT_NEAR(origin.x, 530 - 150, 2);
    EXPECT_NEAR(origin.y, 300 - 42, 4) << "each step of the search widens the finger a little";

    CImgCrop used;
    cropAuto(Canvas::noise(800, 900, 1), 400, 300, used);
    EXPECT_EQ(cropAuto(source, 400, 300, used), origin);
    used.ClearImages();
    EXPECT_EQ(cropAuto(source, 400, 300, used), origin);
}

TEST(ImageCrop, TakesTheTopLeftWindowWithoutAFingerAndRefusesABlankSource) {
    EXPECT_EQ(cropAuto(glass(300, 400), 100, 100), (Point{0, 0}));
    EXPECT_EQ(support::codeThrownBy([] { cropAuto(Canvas{300, 400, 90}, 100, 100); }), 3);
}

TEST(ImageCrop, FindsAFingerInAStripThinnerThanTheSearchForTheFrame) {
    const Point inLevelStrip =
        cropAuto(glass(75, 2048).paste(Canvas::grating(75, 300, 20, 9), {1100, 0}), 75, 1024);
    EXPECT_NEAR(inLevelStrip.x, 1250 - 512, 2);
    EXPECT_EQ(cropAuto(Canvas::noise(2048, 75, 1), 1024, 75).x, 0);
}

TEST(ImageCrop, AreasThatShareTheLastLabelStillGiveAWindowInTheFrame) {
    // 17 x 17 areas, of which the last is the largest.
    Canvas marks{1024, 1024};
    for (int y = 20; y < 1000; y += 60) {
        for (int x = 20; x < 1000; x += 60) marks.fill({x, y, x + 20, y + 20}, 255);
    }
    marks.fill({980, 980, 1020, 1020}, 255);
    Canvas scratch{1024, 1024};
    const std::optional<Point> corner = locateFinger({1024, 1024}, marks, scratch, {100, 100});
    ASSERT_TRUE(corner);
    EXPECT_TRUE((RoiRect{0, 0, 925, 925}.contains(corner->y, corner->x)));
}

}  // namespace
}  // namespace tevKNL
