/*
 * Checks the fills and the component filters against simple models and small drawn pictures. In
 * the random tests component() finds the connected pixels by a breadth-first search and painted()
 * turns them into the expected picture; counts, means, boxes and outlines are worked out from the
 * same points. Calls within such a test form a chain, each fill starting from the value that the
 * one before it left, so their order matters.
 */
#include <algorithm>

#include "image_library/fixed_math.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

/// The start and the pixels of its value that can be reached from it inside the region.
std::vector<Point> component(Grey image, RoiRect region, Point start, bool diagonals) {
    // Adding one marks a pixel as visited, since it no longer equals `value`; 255 wraps to 0,
    // which differs too. The image is a copy, so the caller's stays as it was.
    const uint8_t value = image[start.y][start.x]++;
    std::vector<Point> found{start};
    // `found` is both the result and the queue, and it grows while the loop walks it, so it is
    // indexed afresh instead of being held by iterators.
    for (size_t next = 0; next < found.size(); ++next) {
        // A step of 2 leaves only the even entries of the neighbour tables, which have to be the
        // four sides.
        for (int i = 0; i < 8; i += diagonals ? 1 : 2) {
            const Point at = found[next] + Point{nbr8Dx[i], nbr8Dy[i]};
            if (!region.contains(at.y, at.x) || image[at.y][at.x] != value) continue;
            ++image[at.y][at.x];
            found.push_back(at);
        }
    }
    return found;
}

Grey painted(Grey image, const std::vector<Point>& points, uint8_t value) {
    for (const Point point : points) image[point.y][point.x] = value;
    return image;
}

TEST(FloodFills, FillWhatABreadthFirstSearchFinds) {
    Random random;
    for (int trial = 0; trial < 500; ++trial) {
        const CImgProc imgProc = random.geometry(30);
        Grey before = random.speckles(imgProc, 1);
        // The start may be anywhere in the image, even outside the region of interest; component()
        // counts it in either case.
        const Point start{random.between(0, before.cols - 1), random.between(0, before.rows - 1)};
        before[start.y][start.x] = 1;

        const std::vector<Point> byCorners = component(before, imgProc.GetROI(), start, true);
        Grey image = before;
        ASSERT_EQ(imgProc.FloodFill(image, start.y, start.x, 5), kOk);
        ASSERT_EQ(image, painted(before, byCorners, 5));
        Ints wide(before.rows, before.cols);
        std::ranges::copy(before.values, wide.values.begin());
        int count = 0;
        imgProc.FloodFillInt(wide, start.y, start.x, 1, 1000, &count);
        ASSERT_EQ(count, std::ssize(byCorners));
        // Counting over the whole image shows that as many pixels were painted as were reported.
        ASSERT_EQ(std::ranges::count(wide.values, 1000), count);

        // FloodFillStats spreads over the four sides only, unlike the two fills above, and its
        // mean is that of `values` under the component, rounded.
        const std::vector<Point> bySides = component(before, imgProc.GetROI(), start, false);
        const Grey values = random.grey(imgProc);
        int sum = 0;
        for (const Point point : bySides) sum += values[point.y][point.x];
        image = before;
        int mean = 0;
        imgProc.FloodFillStats(image, values, start.y, start.x, 1, 5, &count, &mean);
        ASSERT_EQ(image, painted(before, bySides, 5));
        ASSERT_EQ(count, std::ssize(bySides));
        ASSERT_EQ(mean, roundDiv(sum, count));
        // Filling 5 with 1 again must bring back the picture from before.
        imgProc.FloodFillCount(image, start.y, start.x, 5, 1);
        ASSERT_EQ(image, before);
    }
}

/// An H at every end of an H, and so on: all of its 4^levels ends lie equally far from its middle.
void drawTree(Grey& image, int y, int x, int reach) {
    // Halving takes the reach from 128 down to 1 in eight levels and then to 0, which ends the
    // recursion. That makes 4^8 = 65536 ends, and as the reaches add up to 255, the tree stays
    // within 1..511 around a middle of 256.
    if (reach < 1) return;
    fillRect(image, {x - reach, y, x + reach + 1, y + 1}, 1);
    for (const int side : {x - reach, x + reach}) {
        fillRect(image, {side, y - reach, side + 1, y + reach + 1}, 1);
        drawTree(image, y - reach, side, reach / 2);
        drawTree(image, y + reach, side, reach / 2);
    }
}

TEST(FloodFills, FillAMazeOfAnyBreadth) {
    Grey maze(512, 512);
    drawTree(maze, 256, 256, 128);
    const auto size = std::ranges::count(maze.values, 1);
    ASSERT_GE(size, 65536) << "far more than a queue of 4096 points would hold";
    int count = 0;
    // The tree is filled with the background value, so a complete fill leaves an empty image.
    CImgProc{512, 512}.FloodFillCount(maze, 256, 256, 1, 0, &count);
    EXPECT_EQ(count, size);
    EXPECT_EQ(maze, Grey(512, 512));
}

TEST(Fills, RefuseAStartThatLeadsNowhereOrNeverEnds) {
    const CImgProc imgProc{1, 3};
    Grey image{{0, 1, 255}};
    int count = 7;
    // The new value 9 also satisfies this condition for a target of 1, so filled pixels would
    // match again and the fill would never end.
    const auto atLeast = [](uint8_t pixel, uint8_t target) { return pixel >= target; };
    // The other refusals are a start on a pixel of 0, a start outside the image, a new value equal
    // to the old one, and in ScanFillBorder a border value equal to the one being replaced.
    for (const int code :
         {imgProc.FloodFill(image, 0, 0, 2), imgProc.FloodFill(image, 0, 1, 1),
          imgProc.FloodFill(image, 1, 1, 2), imgProc.FloodFillCount(image, 0, -1, 0, 2, &count),
          imgProc.ScanFill(image, 0, 1, 1, 1), imgProc.ScanFill(image, 0, 3, 1, 2),
          imgProc.ScanFillIf(image, 0, 1, 1, atLeast, 9),
          imgProc.ScanFillBorder(image, 0, 1, 1, 2, 1, count, count),
          imgProc.LabelRegion(image, 0, 2, 255, count, count)}) {
        EXPECT_EQ(code, kBadArgument);
    }
    // A refused fill must leave both the image and the count untouched.
    EXPECT_EQ(image, (Grey{{0, 1, 255}}));
    EXPECT_EQ(count, 7);
    // An image without pixels is rejected by an exception, not by a code.
    EXPECT_THAT([&] { imgProc.FloodFill({}, 0, 0, 2); }, IsRejected());
}

TEST(ScanFills, FillAndMeasureTheComponent) {
    Random random;
    for (int trial = 0; trial < 500; ++trial) {
        const CImgProc imgProc = random.geometry(30);
        const RoiRect roi = imgProc.GetROI();
        if (roi.empty()) continue;
        Grey before = random.speckles(imgProc, 255);
        // Unlike in the flood fill test, the start is taken from within the region, and an empty
        // region is skipped above because it has none.
        const Point start{random.between(roi.left, roi.right - 1), random.between(roi.top, roi.bottom - 1)};
        before[start.y][start.x] = 255;
        const std::vector<Point> points = component(before, roi, start, false);
        const Grey filled = painted(before, points, 5);

        // The right and bottom bounds are exclusive, so a single pixel spans one column and one
        // row.
        RoiRect bounds{start.x, start.y, start.x + 1, start.y + 1};
        RoiRect box = bounds;
        std::vector<Point> outline;
        int openSides = 0;
        int borderMarks = 0;  // Once for each open side above and below, and for a run's end that has none.
        for (const Point at : points) {
            bounds = {std::min(bounds.left, at.x), std::min(bounds.top, at.y),
                      std::max(bounds.right, at.x + 1), std::max(bounds.bottom, at.y + 1)};
            // A side is open if the neighbour is outside the region or not part of the component.
            // The region is tested first, which keeps the lookup within the image.
            const auto open = [&](int dy, int dx) {
                return !roi.contains(at.y + dy, at.x + dx) || filled[at.y + dy][at.x + dx] != 5;
            };
            if (open(-1, 0) || open(1, 0) || open(0, -1) || open(0, 1)) outline.push_back(at);
            // Left and right sides count only away from the first and last row of the region. A
            // lone pixel has 4 open sides on an inner row but 2 on the top row, and 2 border marks
            // on both.
            openSides += open(-1, 0) + open(1, 0) +
                         (at.y > roi.top && at.y < roi.bottom - 1 ? open(0, -1) + open(0, 1) : 0);
            borderMarks +=
                open(-1, 0) + open(1, 0) + ((open(0, -1) || open(0, 1)) && !open(-1, 0) && !open(1, 0));
        }

        Grey image = before;
        int contacts = 0;
        // `area` is never reset: the three fills that take it each add the component's size, hence
        // the factors 2 and 3 below.
        int area = 0;
        ASSERT_EQ(imgProc.LabelRegion(image, start.y, start.x, 5, contacts, area), kOk);
        ASSERT_EQ(image, filled);
        ASSERT_EQ(area, std::ssize(points));
        ASSERT_EQ(contacts, openSides);

        // `box` starts as the start pixel alone, and the fill has to widen it to the bounds found
        // above.
        imgProc.ScanFillBoxCount(image, start.y, start.x, 5, 6, box, area);
        ASSERT_EQ(box, bounds);
        ASSERT_EQ(area, 2 * std::ssize(points));

        Grey second = before;
        // The component is followed in `image`, where 6 becomes 7, while the same pixels of
        // `second` become 5.
        imgProc.ScanFillDual(image, second, start.y, start.x, 6, 7, 5);
        ASSERT_EQ(second, filled);

        // The component holds 7, and 7 % 5 is 2. The new value 8 gives 3 and the background's 0
        // and 255 give 0, so neither matches.
        imgProc.ScanFillIf(
            image, start.y, start.x, 2, [](uint8_t pixel, uint8_t target) { return pixel % 5 == target; }, 8);
        int marks = 0;
        // Pixels with an open side become 9 and the inner ones 5.
        imgProc.ScanFillBorder(image, start.y, start.x, 8, 5, 9, marks, area);
        ASSERT_EQ(image, painted(filled, outline, 9));
        ASSERT_EQ(marks, borderMarks);
        ASSERT_EQ(area, 3 * std::ssize(points));
    }
}

TEST(ScanFills, StopTwoThousandRunsDeep) {
    const CImgProc imgProc{2010, 2};
    Grey image(2010, 2, 1);
    EXPECT_EQ(imgProc.ScanFill(image, 0, 0, 1, 2), kOk);
    // Each row is one run, so the fill covers rows 0 to 2000 and leaves the last nine, yet the
    // code is kOk.
    EXPECT_EQ(image, greyOf(2010, 2, [](int y, int) { return y <= 2000 ? 2 : 1; }));
    // With 2000 as the last argument the fill stops after its first run, the two pixels of row
    // 2005, and reports kTooDeep.
    EXPECT_EQ(imgProc.ScanFill(image, 2005, 0, 1, 3, 2000), kTooDeep);
    EXPECT_EQ(std::ranges::count(image.values, 3), 2);
}

// Five components of 4, 6, 3, 6 and 1 pixels from left to right. Their values in m_stats are 9, 1,
// 9, about 4 and 9, so size and strength rank them differently.
class ComponentFilters : public testing::Test {
protected:
    const CImgProc m_imgProc{3, 13};
    Grey m_image = drawn({"##.###.#.##.#", "##.###.#.##..", ".......#.##.."});
    const Grey m_stats = drawn({"99.111.9.44.9", "99.111.9.44..", ".......9.45.."});
};

TEST_F(ComponentFilters, KeepThoseThatAreLargeAndStrongEnough) {
    // The six pixels of value 1 are too weak, and the components of 3 and 1 pixels too small. The
    // block of 4s and one 5 has a mean of 25 / 6, which just passes.
    m_imgProc.FilterComponents(m_image, 4, 255, 0, m_stats, 4);
    EXPECT_EQ(m_image, drawn({"##.......##..", "##.......##..", ".........##.."}));
    // The remaining components have 4 and 6 pixels, so none reaches 7. The call raises code 5 and
    // leaves them marked with 2.
    EXPECT_THAT([&] { m_imgProc.FilterComponents(m_image, 7, 255, 0, m_stats, 0); }, Raises(5, ""));
    EXPECT_EQ(m_image, drawn({"22.......22..", "22.......22..", ".........22.."}));
}

TEST_F(ComponentFilters, KeepTheFirstOfTheLargest) {
    // Two components have six pixels, and the one further left is kept.
    m_imgProc.KeepLargest(m_image, 255, 0);
    EXPECT_EQ(m_image, drawn({"...###.......", "...###.......", "............."}));
    EXPECT_THAT([&] { m_imgProc.KeepLargest(m_image, 7, 0); }, Raises(5, ""));
}

TEST_F(ComponentFilters, KeepTheTwoLargestThatAreNotTooFaint) {
    Grey image = m_image;
    m_imgProc.KeepTwoLargest(image, 5, 255, 0, m_stats, 8);
    EXPECT_EQ(image, drawn({"##.......##..", "##.......##..", ".........##.."}));
    // Raising the second argument from 5 to 7 also drops the six pixels of about 4, and the three
    // pixels of value 9 take their place.
    m_imgProc.KeepTwoLargest(m_image, 7, 255, 0, m_stats, 8);
    EXPECT_EQ(m_image, drawn({"##.....#.....", "##.....#.....", ".......#....."}));
}

TEST(ShapeFilters, DropThinComponentsAndNarrowTops) {
    const auto shapes = [](const std::vector<RoiRect>& areas) {
        Grey image(40, 140);
        for (const RoiRect area : areas) fillRect(image, area, 255);
        return image;
    };
    // The areas are left, top, right and bottom. The bar is 29 wide and 40 high and goes, while
    // the block, 40 wide and 25 high, and the tiny dash stay.
    const RoiRect bar{0, 0, 29, 40};
    const RoiRect dash{31, 0, 34, 1};
    const RoiRect block{31, 5, 71, 30};
    const RoiRect neck{90, 0, 95, 5};
    // One row that is 49 wide on top of a body 50 wide: it is cut off together with the neck above
    // it, although all three form one component.
    const RoiRect shoulder{80, 5, 129, 6};
    const RoiRect body{80, 6, 130, 40};
    Grey image = shapes({bar, dash, block, neck, shoulder, body});
    CImgProc{40, 140}.FilterThinComponents(image, 255, 0);
    EXPECT_EQ(image, shapes({dash, block, body}));
}

TEST(ShapeFilters, RemoveShortRunsAlongRowsAndThenColumns) {
    CImgProc imgProc{4, 8};
    // The region ends before column 7, so the runs at the right have only two pixels within it.
    // They become 1, while the pixels of column 7 keep their value.
    imgProc.SetROIBounds(0, 4, 0, 7);
    Grey image = drawn({"###..###", "###..###", "####.###", ".##....."});
    imgProc.RemoveShortRuns(image, 255, 1, 3);
    // The fourth pixel of the third row is part of a run of four and survives the pass along the
    // rows, but it stands alone in its column and falls in the second pass.
    EXPECT_EQ(image, drawn({"###..11#", "###..11#", "###1.11#", ".11....."}));
}

}  // namespace
}  // namespace imgStd
