/*
 * Checks the quality score of a grey image, from its histogram up to the exported entry point.
 * Small hand-made images go to the inner steps, so that each number can be worked out on paper.
 * The entry point gets a bare pointer with a width and a height, which needs the rows to lie one
 * after another in memory.
 */
#include "primary_engine/extraction/small_image/grey_quality.h"

#include <gtest/gtest.h>

#include "host/synthetic_finger.h"
#include "primary_engine/common/result_codes.h"
#include "tests/primary_engine/extraction/small_image/drawing.h"

namespace primary::small_image {
namespace {

int qualityOf(const RowImage& image) {
    return DevAlgGetQualitySmall(image[0], image.width(), image.height());
}

TEST(GreyStats, QualityFollowsTheShareOfRidge) {
    struct Case {
        int ridgePercent;
        uint8_t valley;
        uint32_t quality;
    };
    // With valleys at 255, a share of 21 gives 21 / 2 = 10 and 22 gives 2 * 22 = 44; past 85 the
    // score falls to 100 - 86 = 14. Valleys at 80 move the lower step to between 10 and 11.
    for (const Case c :
         {Case{10, 255, 5}, Case{21, 255, 10}, Case{22, 255, 44}, Case{40, 255, 80}, Case{50, 255, 100},
          Case{85, 255, 100}, Case{86, 255, 14}, Case{10, 80, 10}, Case{11, 80, 22}}) {
        const GreyStats stats =
            greyStats(drawn(100, 3, [&](int x, int) { return x < c.ridgePercent ? 0 : c.valley; }));
        EXPECT_EQ(stats.darkShare, c.ridgePercent);
        EXPECT_EQ(stats.quality, c.quality) << c.ridgePercent;
    }
}

TEST(GreyStats, RareLevelsAndBlackAreNotCounted) {
    const common::Bytes pixels{0, 9, 9, 9, 9, 9, 200, 200, 200, 200, 200, 200};
    GreyHistogram histogram;
    EXPECT_EQ(greyHistogramLevels(pixels, histogram), 1U);
    // Black keeps its entry and is merely not counted, whereas level 9 with its five pixels is
    // cleared; six pixels are enough to stay.
    EXPECT_EQ(histogram[0], 1U);
    EXPECT_EQ(histogram[9], 0U);
    EXPECT_EQ(histogram[200], 6U);
}

TEST(DevAlgGetQualitySmall, RatesAFingerHighAndAnImageWithoutOneInItsMiddleZero) {
    RowImage image = imageOf(host::syntheticPrint(1, 1, 160, 160));
    EXPECT_GT(qualityOf(image), 80);
    EXPECT_GT(qualityOf(waves(501, 420, 20)), 80) << "there is no limit to the size";

    // Ridges remain only in columns 0 to 31.
    paint(image, {32, 0}, {128, 160}, 240);
    EXPECT_EQ(qualityOf(image), 0);
    EXPECT_EQ(qualityOf(RowImage{100, 100, 30}), 0);
    EXPECT_EQ(DevAlgGetQualitySmall(image[0], 0, 10), 0);
    EXPECT_EQ(DevAlgGetQualitySmall(image[0], 10, -1), 0);
    EXPECT_EQ(DevAlgGetQualitySmall(nullptr, 10, 10), kNullArgument);
}

}  // namespace
}  // namespace primary::small_image
