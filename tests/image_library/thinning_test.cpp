/*
 * Checks two ways of thinning binary images against slow, direct versions of the same rules.
 * `thinPlainly` and `thinByTablesPlainly` rescan the whole region until a round deletes nothing,
 * and both read neighbours through `ringAround`. Random images and regions go through each pair
 * and must agree pixel for pixel. A bar with a known middle line and a count of components test
 * the shape of the result independently of the slow versions.
 */
#include <numeric>
#include <set>

#include "image_library/tables.h"
#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

/// East first, then anticlockwise, and east again.
std::array<int, 9> ringAround(const Grey& image, int y, int x) {
    // The ninth entry repeats the first, so that a look at `ring[i + 2]` from i = 6 comes round to
    // the east. Nothing checks bounds: the pixel must lie at least one step inside the image.
    std::array<int, 9> ring{};
    for (int i = 0; i < 9; ++i) ring[i] = image[y - nbr8Dy[i % 8]][x + nbr8Dx[i % 8]];
    return ring;
}

/// Hilditch's method with every pixel examined in every pass. Returns the image as the last pass found it.
Grey thinPlainly(Grey& image, RoiRect roi) {
    const RoiRect area = roi.inset(2);
    // Clears a frame one pixel wide around `area`, so that its pixels have only 0 beyond them. The
    // outermost line of the region keeps its values.
    forEachPosition(roi.inset(1), [&](int y, int x) {
        if (!area.contains(y, x)) image[y][x] = 0;
    });
    Grey start = image;
    for (bool changed = true; changed;) {
        changed = false;
        // Settles the marks of the pass before: 3 means deleted and becomes 0, 2 means examined
        // and kept and becomes 1 again. Until then a 3 still counts as set in `is`.
        mapPixels(image, area,
                  [](uint8_t pixel) -> uint8_t { return pixel == 3 ? 0 : (pixel == 2 ? 1 : pixel); });
        start = image;
        forEachPosition(area, [&](int y, int x) {
            const auto was = ringAround(start, y, x);
            if (image[y][x] != 1 || (was[0] && was[2] && was[4] && was[6])) return;
            const auto is = ringAround(image, y, x);
            int connectivity = 0;
            // Counts the clear side neighbours that are followed by a set one. With only east and
            // west set, north and south each add 1; the 2 shows that the pixel joins two parts and
            // must stay.
            for (int i = 0; i < 8; i += 2) connectivity += !is[i] && (is[i + 1] || is[i + 2]);
            if (std::accumulate(was.begin(), was.end() - 1, 0) < 2 || connectivity != 1) {
                image[y][x] = 2;
                return;
            }
            // North was marked earlier in this pass. Clearing it too would add a gap if northwest
            // or west is set, and remove one if east and northeast are both clear; unless these
            // balance, the pixel waits as 1. With west, north and east set and south clear, the
            // count would go from 1 to 2. The next line does the same for west, the other side
            // neighbour already visited.
            if (is[2] == 3 && (is[3] || is[4]) != (!is[0] && !is[1])) return;
            if (is[4] == 3 && (is[5] || is[6]) != (!is[2] && !is[3])) return;
            image[y][x] = 3;
            changed = true;
        });
    }
    mapPixels(image, area, [](uint8_t pixel) -> uint8_t { return pixel == 1 || pixel == 2; });
    return start;
}

/// The neighbourhoods that each sub-pass of the thinning by table deletes; bit k stands for neighbour k of
/// `ringAround`.
const std::set<int> kDeletedFirst = {0,   3,   6,   7,   12,  13,  14,  15,  24,  28,  30,
                                     48,  56,  60,  62,  67,  96,  97,  99,  112, 120, 124,
                                     126, 129, 131, 133, 135, 141, 143, 192, 193, 195, 224,
                                     225, 227, 240, 241, 243, 248, 249, 251, 252, 254};
const std::set<int> kDeletedSecond = {0,   3,   6,   7,   12,  14,  15,  22,  24,  28,  30,
                                      31,  48,  52,  54,  56,  60,  62,  63,  88,  96,  112,
                                      120, 129, 131, 135, 143, 159, 191, 192, 193, 195, 199,
                                      207, 208, 216, 224, 225, 227, 231, 239, 240, 248};

/// Each sub-pass marks in reading order, seeing the marks that it has made, and then deletes them all.
Grey thinByTablesPlainly(Grey image, RoiRect roi) {
    const RoiRect inner = roi.inset(1);
    forEachPosition(roi, [&](int y, int x) {
        if (!inner.contains(y, x)) image[y][x] = 0;
    });
    for (int deleted = 1; deleted != 0;) {
        deleted = 0;
        for (const std::set<int>* deleting : {&kDeletedFirst, &kDeletedSecond}) {
            forEachPosition(inner, [&](int y, int x) {
                if (image[y][x] != 1) return;
                const auto ring = ringAround(image, y, x);
                int code = 0;
                for (int k = 0; k < 8; ++k) code |= (ring[k] != 0 ? 1 : 0) << k;
                // A mark of 2 is not 0, so later pixels of the sub-pass still count it as set.
                // East and northeast give the code 1 + 2 = 3, which is in both sets, so such a
                // pixel goes in either sub-pass.
                image[y][x] = deleting->contains(code) ? 2 : 1;
            });
            forEachPosition(roi, [&](int y, int x) {
                if (image[y][x] != 2) return;
                image[y][x] = 0;
                ++deleted;
            });
        }
    }
    return image;
}

int countComponents(Grey image) {
    int count = 0;
    forEachPosition(image.whole(), [&](int y, int x) {
        // Filling with 0 erases the component just found, so its other pixels are not counted
        // again. The copy taken by value absorbs the damage.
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
            // Mixes in values that double as marks, or that lie above them, to pin down how the
            // method treats input that is not just 0 and 1.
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
    // Columns 5 to 10 hold six pixels in row 6 and, by the next sum, none in any other row. Where
    // the line ends is left open.
    EXPECT_EQ(sumOfRect(image, {5, 6, 11, 7}), 6);
    EXPECT_EQ(sumOfRect(image, {5, 0, 11, 13}), 6);
}

TEST(ThinByLUT, AgreesWithApplyingItsTablesAndNeverBreaksARidge) {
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
        ASSERT_EQ(image, thinByTablesPlainly(before, roi));
        // The edge line of the region must be cleared and everything outside the region left
        // alone.
        ASSERT_EQ(within(image, roi.inset(1), false), within(before, roi, false));
        // The count may fall, since lone pixels vanish, but a broken ridge would raise it. The
        // edge line is left out of the count before, because clearing it can itself split a
        // component.
        ASSERT_LE(countComponents(within(image, roi, true)),
                  countComponents(within(before, roi.inset(1), true)));
    }
}

}  // namespace
}  // namespace imgStd
