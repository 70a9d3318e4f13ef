/*
 * Checks DevAlgExtractTagged and its variants, from stored templates of real prints to refused
 * arguments, tiny images and failing allocations. The extract helper passes the image's own
 * pixels, which a successful run overwrites, and fills the template with 0xAA first so that
 * untouched bytes can be told from cleared ones.
 */
#include "primary_engine/extraction/small_image/extract_tagged.h"

#include <random>

#include <gmock/gmock.h>

#include "host/files.h"
#include "host/synthetic_finger.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/small_image/grey_quality.h"
#include "tests/primary_engine/extraction/small_image/drawing.h"
#include "tests/support/allocations.h"
#include "tests/support/shared_data.h"

namespace primary::small_image {
namespace {

using testing::Each;

int extract(RowImage& image, TaggedTpl& tpl) {
    tpl.fill(0xAA);
    return DevAlgExtractTagged(image.pixels().data(), image.width(), image.height(), tpl.data());
}

class SmallImageCrossCheck : public support::SharedDataTest,
                             public testing::WithParamInterface<const char*> {};

TEST_P(SmallImageCrossCheck, EveryTemplateAgreesToTheByte) {
    for (const host::Print& print : support::realPrints(GetParam())) {
        RowImage image = imageOf(print);
        TaggedTpl tpl;
        ASSERT_GT(extract(image, tpl), 0) << print.name;
        const auto expected =
            host::readFile(support::crossCheckFolder("packed", GetParam()) / (print.name + ".tag"));
        // The comparison covers the length as well, so the stored file must be exactly as long as
        // a TaggedTpl, unused tail included.
        EXPECT_TRUE(std::ranges::equal(tpl, expected)) << print.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, SmallImageCrossCheck, testing::Values("fvc2002-db1", "fvc2002-db3"));

TEST(DevAlgExtractTagged, DescribesFingersOfEvenOddAndLargestSize) {
    for (const Point size : {Point{200, 240}, Point{251, 303}, Point{400, 400}}) {
        SCOPED_TRACE(size.x);
        const RowImage original = imageOf(host::syntheticPrint(1, 1, size.x, size.y));
        RowImage image = original;
        TaggedTpl tpl;
        const int code = extract(image, tpl);

        const TaggedFtrSet set = decodeTaggedTpl(tpl);
        ASSERT_TRUE(checkTaggedFtrSet(set));
        // A positive code packs two numbers, bytes used times 100 plus minutiae: 25630 would mean
        // 256 bytes and 30 minutiae. Everything after the used bytes must be zero.
        EXPECT_EQ(code % 100, set.minu.size());
        EXPECT_THAT(std::vector(tpl.begin() + code / 100, tpl.end()), Each(0));
        // Sides are rounded down to even numbers, so 251 x 303 is recorded as 250 x 302, while its
        // grid has 251 / 16 = 15 columns and 303 / 16 = 18 rows.
        EXPECT_EQ((Point{set.width, set.height}), (Point{size.x / 2 * 2, size.y / 2 * 2}));
        EXPECT_EQ((Point{set.grid.gridCols, set.grid.gridRows}), (Point{size.x / 16, size.y / 16}));
        EXPECT_GE(set.singular.size(), 1);
        EXPECT_NEAR(set.ridgeDensity, 55, 10);
        EXPECT_FALSE(image == original);
    }
}

TEST(DevAlgExtractTagged, RefusesBadArgumentsWithoutTouchingAnything) {
    for (const auto entry : {DevAlgExtractTagged, DevAlgExtractTagged2, DevAlgExtractTagged3}) {
        uint8_t pixel = 7;
        TaggedTpl tpl;
        tpl.fill(0xAA);
        EXPECT_EQ(entry(nullptr, 1, 1, tpl.data()), kNullArgument);
        EXPECT_EQ(entry(&pixel, 1, 1, nullptr), kNullArgument);
        // Each side may be at most 400. Only one pixel stands behind the pointer, so the refusal
        // has to come before any pixel is read.
        for (const Point size : {Point{401, 400}, Point{400, 401}, Point{-1, 10}, Point{10, -1}})
            EXPECT_EQ(entry(&pixel, size.x, size.y, tpl.data()), kImageTooLarge);
        EXPECT_THAT(tpl, Each(0xAA));
        // A width of 0 is not a bad argument: the call runs, finds nothing and clears the
        // template, unlike the refusals above.
        EXPECT_EQ(entry(&pixel, 0, 400, tpl.data()), kTooFewFeatures);
        EXPECT_THAT(tpl, Each(0));
    }
}

TEST(DevAlgExtractTagged, FindsTooFewFeaturesInBlankImagesAndParallelRidges) {
    // Parallel ridges have contrast but no minutiae, so they must end like the blank images. The
    // loop variable is a copy because extract needs a writable image.
    for (RowImage image : {RowImage{160, 160, 0}, RowImage{160, 160, 200}, waves(160, 160, 0)}) {
        TaggedTpl tpl;
        EXPECT_EQ(extract(image, tpl), kTooFewFeatures);
        EXPECT_THAT(tpl, Each(0));
    }
}

// The sanitizers are the judges here.
TEST(SmallImageOperations, StayInsideImagesSmallerThanTheirWindows) {
    std::mt19937 random{1};
    // The sides lie below, at and just above multiples of 16, and every pairing is tried,
    // including strips one pixel wide.
    const std::array sides{1, 2, 3, 7, 13, 14, 15, 16, 17, 30, 33, 47, 399};
    for (const int width : sides) {
        for (const int height : sides) {
            RowImage image = drawn(width, height, [&](int, int) { return random(); });
            // The quality is taken first, because extract may overwrite the pixels.
            EXPECT_THAT(DevAlgGetQualitySmall(image[0], width, height),
                        testing::AllOf(testing::Ge(0), testing::Le(100)));
            TaggedTpl tpl;
            const int code = extract(image, tpl);
            EXPECT_TRUE(code > 0 || code == kTooFewFeatures) << width << " x " << height;
        }
    }
}

TEST(SmallImageOperations, ReportEveryFailedAllocation) {
    const RowImage original = imageOf(host::syntheticPrint(2, 1, 96, 96));
    RowImage image = original;
    TaggedTpl tpl;
    // Called after each failed run. Since the image must still equal the original, the next run
    // starts from the same picture without a reload.
    const auto expectOutOfMemory = [&](int code) {
        EXPECT_EQ(code, kOutOfMemory);
        EXPECT_TRUE(image == original);
    };
    EXPECT_GT(support::failEachAllocation([&] { return DevAlgGetQualitySmall(image[0], 96, 96); },
                                          expectOutOfMemory),
              0U);
    // Comes last because the final run, in which no allocation fails, may leave the image
    // overwritten.
    EXPECT_GT(support::failEachAllocation([&] { return extract(image, tpl); }, expectOutOfMemory), 0U);
}

}  // namespace
}  // namespace primary::small_image
