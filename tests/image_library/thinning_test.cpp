#include <numeric>

#include "image_library/tables.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

/// East first, then anticlockwise, and east again.
std::array<int, 9> ringAround(const Grey& image, int y, int x) {
    std::array<int, 9> ring{};
    for (int i = 0; i < 9; ++i) ring[i] = image[y - nbr8Dy[i % 8]][x + nbr8Dx[i % 8]];
    return ring;
}

/// Hilditch's method with every pixel examined in every pass. Returns the image as the last pass found it.
Grey thinPlainly(Grey& image, RoiRect roi) {
    const RoiRect area = roi.inset(2);
    forEachPosition(roi.inset(1), [&](int y, int x) {
        if (!area.contains(y, x)) image[y][x] = 0;
    });
    Grey start = image;
    for (bool changed = true; changed;) {
        changed = false;
        mapPixels(image, area,
                  [](uint8_t pixel) -> uint8_t { return pixel == 3 ? 0 : (pixel == 2 ? 1 : pixel); });
        start = image;
        forEachPosition(area, [&](int y, int x) {
            const auto was = ringAround(start, y, x);
            if (image[y][x] != 1 || (was[0] && was[2] && was[4] && was[6])) return;
            const auto is = ringAround(image, y, x);
            int connectivity = 0;
            for (int i = 0; i < 8; i += 2) connectivity += !is[i] && (is[i + 1] || is[i + 2]);
            if (std::accumulate(was.begin(), was.end() - 1, 0) < 2 || connectivity != 1) {
                image[y][x] = 2;
                return;
            }
            if (is[2] == 3 && (is[3] || is[4]) != (!is[0] && !is[1])) return;
            if (is[4] == 3 && (is[5] || is[6]) != (!is[2] && !is[3])) return;
            image[y][x] = 3;
            changed = true;
        });
    }
    mapPixels(image, area, [](uint8_t pixel) -> uint8_t { return pixel == 1 || pixel == 2; });
    return start;
}

int countComponents(Grey image) {
    int count = 0;
    forEachPosition(image.whole(), [&](int y, int x) {
        count += CImgProc{image.rows, image.cols}.FloodFill(image, y, x, 0) == kOk;
    });
    return count;
}

TEST(Hilditch, AgreesWithExaminingEveryPixelInEveryPass) {
    Random random;
    for (int trial = 0; trial < 600; ++trial) {
        const CImgProc imgProc = random.geometry(45);
        Grey image = random.speckles(imgProc, 1);
        for (uint8_t& pixel : image.values) {
            if (trial % 4 == 0 && random.between(0, 9) == 0)
                pixel = static_cast<uint8_t>(random.between(2, 5));
        }
        Grey expected = image;
        const Grey lastStart = thinPlainly(expected, imgProc.GetROI());
        Grey work = random.grey(imgProc);
        imgProc.Hilditch(image, work);
        ASSERT_EQ(image, expected);
        ASSERT_EQ(work, lastStart);
    }
}

TEST(Thinning, TurnsABarIntoItsMiddleLine) {
    const CImgProc imgProc{13, 17};
    const auto bar = [](RoiRect area) {
        return greyOf(13, 17, [=](int y, int x) { return area.contains(y, x); });
    };
    Grey image = bar({3, 5, 13, 8});
    Grey work = image;
    imgProc.Hilditch(image, work);
    EXPECT_EQ(image, bar({4, 6, 12, 7}));

    image = bar({3, 5, 13, 8});
    image[2][2] = 1;
    imgProc.ThinByLUT(image);
    EXPECT_EQ(countComponents(image), 1) << "the lone pixel goes";
    EXPECT_EQ(sumOfRect(image, {5, 6, 11, 7}), 6);
    EXPECT_EQ(sumOfRect(image, {5, 0, 11, 13}), 6);
}

TEST(ThinByLUT, NeverBreaksARidgeAndStaysInsideItsRegion) {
    Random random;
    for (int trial = 0; trial < 300; ++trial) {
        const CImgProc imgProc = random.geometry(30);
        const RoiRect roi = imgProc.GetROI();
        const Grey before = random.speckles(imgProc, 1);
        const auto within = [](const Grey& image, RoiRect area, bool inside) {
            return greyOf(image.rows, image.cols,
                          [&](int y, int x) { return area.contains(y, x) == inside ? image[y][x] : 0; });
        };
        Grey image = before;
        imgProc.ThinByLUT(image);
        ASSERT_EQ(within(image, roi.inset(1), false), within(before, roi, false));
        ASSERT_LE(countComponents(within(image, roi, true)),
                  countComponents(within(before, roi.inset(1), true)));
    }
}

}  // namespace
}  // namespace imgStd
