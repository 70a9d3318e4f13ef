/*
 * Checks minutia extraction on drawn ridge patterns and synthetic prints, first through
 * extractFtrSet and then through the DevAlgExtract entry points. The extractor works in place: it
 * fills an FtrSet and replaces the grey image with a black and white skeleton, so the helpers work
 * on copies of the pixels. Later tests take a direct extractFtrSet run as the reference for the
 * compact template and for the skeleton left in the caller's buffer, and the template as the
 * reference for the ISO and ANSI records. One test needs the default context to be absent until it
 * calls DevAlgInit itself.
 */
#include "primary_engine/extraction/main_extractor.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "host/synthetic_finger.h"
#include "primary_engine/common/geometry.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "tests/support/allocations.h"

namespace primary {
namespace {

using common::Bytes;

/// Straight ridges of period 9 that run along `direction` (0..239), with one more ridge beyond (100, 100)
/// than before it. `phase` decides whether that ridge starts in a valley or branches off another.
RowImage ridgesWithOneMinutia(int direction, double phase) {
    const double angle = direction * std::numbers::pi / 120;
    RowImage image{200, 200};
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Turns the offset from (100, 100) into the frame of the ridges. A full turn has 240
            // steps, so direction 60 gives pi / 2 and ridges that run down the columns.
            const double along = (x - 100) * std::cos(angle) + (y - 100) * std::sin(angle);
            const double across = (y - 100) * std::cos(angle) - (x - 100) * std::sin(angle);
            // The atan2 term adds one full turn of phase around the centre, which makes the one
            // extra ridge; its jump of 2 pi behind the centre is invisible to the cosine. With
            // phase pi the centre line is dark ahead (grey 28) and light behind (grey 228), so a
            // ridge starts there. With phase 0 the dark line lies behind and splits in two.
            const double wave =
                std::cos(2 * std::numbers::pi * across / 9 + std::atan2(across, along) + phase);
            image[y][x] = static_cast<uint8_t>(128 + 100 * wave);
        }
    }
    return image;
}

RowImage rowsOf(const host::Print& print) {
    return RowImage::copyOf(print.pixels.data(), print.width, print.height);
}

struct Extracted {
    int verdict = 0;
    FtrSet features;
    RowImage skeleton;
};

// Takes the image by value because extractFtrSet overwrites it. The skeleton left there is moved
// into the result, and the caller's picture stays grey.
Extracted extracted(RowImage image, const ExtractParams& params = {}) {
    Extracted result;
    result.verdict = extractFtrSet(image, result.features, params);
    result.skeleton = std::move(image);
    return result;
}

TEST(MainExtractor, FindsTheOneMinutiaOfARidgePatternWithItsTypeAndDirection) {
    for (const int direction : {0, 20, 60, 100, 150, 215}) {
        for (const auto& [phase, type] :
             {std::pair{std::numbers::pi, FtrSet::kEnding}, {0.0, FtrSet::kBifurcation}}) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << ", type " << type);
            const Extracted result = extracted(ridgesWithOneMinutia(direction, phase));
            EXPECT_EQ(result.verdict, 1);
            ASSERT_EQ(result.features.minuCount, 1);
            const FtrMinutia minutia = result.features.minutia(0);
            EXPECT_EQ(minutia.type, type);
            EXPECT_NEAR(minutia.x, 100, 5);
            EXPECT_NEAR(minutia.y, 100, 5);
            // Both types must point to the side with the extra ridge, within 8 of 240 steps, which
            // is 12 degrees.
            EXPECT_LE(dirDiff(minutia.dir, direction), 8) << minutia.dir;
            EXPECT_LT(minutia.dev, 40);
        }
    }
}

TEST(MainExtractor, FindsNoMinutiaeInUnbrokenRidgesAndLeavesTheSkeleton) {
    RowImage image{200, 160};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image[y][x] =
                static_cast<uint8_t>(128 + 100 * std::cos(2 * std::numbers::pi * (x + y / 3.0) / 9));
    }
    const Extracted result = extracted(image);
    EXPECT_EQ(result.verdict, 1);
    EXPECT_EQ(result.features.minuCount, 0);
    // The grid counts whole blocks of 16 pixels: 200 / 16 = 12.5 gives 12 columns, and 160 / 16
    // gives 10 rows.
    EXPECT_EQ(result.features.blkCols, 12);
    EXPECT_EQ(result.features.blkRows, 10);
    EXPECT_TRUE(std::ranges::all_of(result.skeleton.pixels(), [](uint8_t p) { return p == 0 || p == 255; }));
    // A row crosses about 200 / 9 = 22 ridges, so lines one pixel wide come to some 3,500 black
    // pixels over 160 rows. The floor of 1,600 leaves room for losses at the borders.
    EXPECT_GT(std::ranges::count(result.skeleton.pixels(), 0), 200 * 160 / 20);
    EXPECT_GT(result.features.ridgeRatio, 0);
}

TEST(MainExtractor, AnImageWithoutForegroundIsRefusedOrGivesFullUncertainty) {
    const RowImage flat{120, 100, 140};
    const Extracted refused = extracted(flat);
    EXPECT_EQ(refused.verdict, 0);
    EXPECT_EQ(refused.features.minuCount, 0);
    EXPECT_EQ(refused.features.sgCount, 0);
    EXPECT_TRUE(std::ranges::all_of(std::span{refused.features.blkOrt[0]}.first(7),
                                    [](uint8_t cell) { return cell == FtrOrtMap::kBackgroundBlock; }));
    // With returnUncertainty the result is the uncertainty itself instead of 0 or 1, and a picture
    // without any finger gets the full 255.
    EXPECT_EQ(extracted(flat, {.returnUncertainty = true}).verdict, 255);
}

/// Every preset's parameters, and a few changes beyond them that no preset makes.
std::vector<std::pair<std::string, ExtractParams>> everySetting() {
    std::vector<std::pair<std::string, ExtractParams>> settings;
    for (const int mode : {0, 100, 200, 300, 400, 500, 600, 700, 800, 810, 900, 1000, 1100, 1200}) {
        AlgContext context;
        // This has to be EXPECT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(applyParamPreset(mode, context), kOk);
        settings.emplace_back("preset " + std::to_string(mode), context.extract);
    }
    settings.emplace_back("no source copy", ExtractParams{.keepSourceImage = false});
    settings.emplace_back("no close pairs", ExtractParams{.removeClosePairs = false});
    settings.emplace_back("no ridge smoothing", ExtractParams{.binSmoothPasses = 0, .smoothLevelScale = 0});
    settings.emplace_back("levels only", ExtractParams{.binSmoothPasses = 0, .smoothLevelBase = 1});
    settings.emplace_back("small windows", ExtractParams{.meanRadius = 0,
                                                         .stretchRadius = 3,
                                                         .ortRadius = 2,
                                                         .ortRadius2 = 3,
                                                         .maskRadius = 1,
                                                         .binRadiusSmall = 1,
                                                         .binRadius = 1,
                                                         .binRadiusLarge = 2,
                                                         .densityRadius = 1,
                                                         .densitySmoothRadius = 0,
                                                         .binSmoothRadius = 1,
                                                         .ridgeOrtRadius = 1});
    settings.emplace_back("no thinning", ExtractParams{.thinPasses = 0});
    settings.emplace_back("all mask corrections", ExtractParams{.dilateMask = true, .fillMaskHoles = true});
    return settings;
}

TEST(MainExtractor, WorksWithEveryPresetAndSetting) {
    const host::Print print = host::syntheticPrint(3, 1);
    const int minutiae = extracted(rowsOf(print)).features.minuCount;
    ASSERT_GE(minutiae, 10);
    for (const auto& [name, params] : everySetting()) {
        SCOPED_TRACE(name);
        const Extracted first = extracted(rowsOf(print), params);
        const Extracted again = extracted(rowsOf(print), params);
        EXPECT_EQ(again.verdict, first.verdict);
        // Compares every byte, including the slots beyond the counts. The extractor leaves those
        // as it found them, so the runs agree only if both FtrSets also start out equal.
        EXPECT_EQ(std::memcmp(&again.features, &first.features, sizeof(FtrSet)), 0);
        EXPECT_EQ(again.skeleton, first.skeleton);
        EXPECT_LE(first.features.minuCount, FtrSet::kMaxMinutiae);
        for (int i = 0; i < first.features.minuCount; ++i) {
            const FtrMinutia minutia = first.features.minutia(i);
            ASSERT_TRUE(minutia.dir >= 0 && minutia.dir < 240) << i;
            ASSERT_TRUE(print.pixels.size() > 0 && minutia.x >= 10 && minutia.x < print.width - 10) << i;
            ASSERT_TRUE(minutia.y >= 10 && minutia.y < print.height - 10) << i;
            ASSERT_TRUE(minutia.dev >= 0 && minutia.dev <= 255) << i;
        }
        // These two settings distort the ridge picture too much for a useful count, so only
        // repeatability and the value ranges are checked for them. The others must stay within
        // half and double the count that the default parameters give.
        if (name != "small windows" && name != "no thinning") {
            EXPECT_EQ(first.verdict, 1);
            EXPECT_GE(first.features.minuCount, minutiae / 2);
            EXPECT_LE(first.features.minuCount, minutiae * 2);
        }
    }
}

TEST(MainExtractor, TheVerdictComparesTheUncertaintyWithItsLimit) {
    const host::Print print = host::syntheticPrint(4, 2);
    const int uncertainty = extracted(rowsOf(print), {.returnUncertainty = true}).verdict;
    ASSERT_GT(uncertainty, 0);
    ASSERT_LT(uncertainty, 255);
    // The verdict is 1 only while the uncertainty is below the limit, so a limit equal to it
    // refuses and the next higher one accepts. The assertion above that it is under 255 keeps
    // uncertainty + 1 within a uint8_t.
    EXPECT_EQ(extracted(rowsOf(print), {.uncertaintyLimit = static_cast<uint8_t>(uncertainty)}).verdict, 0);
    EXPECT_EQ(extracted(rowsOf(print), {.uncertaintyLimit = static_cast<uint8_t>(uncertainty + 1)}).verdict,
              1);

    // The entry point hands the uncertainty on, and without a context of its own takes the default one.
    Bytes pixels = print.pixels;
    Bytes tpl(kMaxDefaultCompactTplSize);
    int32_t length = 0;
    const AlgContextPtr context{createAlgContext()};
    context->extract.returnUncertainty = true;
    EXPECT_EQ(DevAlgExtractCompact(print.width, print.height, pixels.data(), 500, tpl.data(), &length,
                                   context.get()),
              uncertainty);
    // The call before has replaced the grey pixels with the skeleton, so they are loaded again.
    pixels = print.pixels;
    // The order matters from here: a null context is refused while no default context exists,
    // accepted between DevAlgInit and DevAlgUninit, and the closing DevAlgUninit keeps the default
    // from reaching other tests in the process.
    EXPECT_EQ(
        DevAlgExtractCompact(print.width, print.height, pixels.data(), 500, tpl.data(), &length, nullptr),
        kNoDefaultContext);
    ASSERT_EQ(DevAlgInit(), 0);
    EXPECT_EQ(
        DevAlgExtractCompact(print.width, print.height, pixels.data(), 500, tpl.data(), &length, nullptr),
        kOk);
    EXPECT_EQ(DevAlgUninit(), 0);
    EXPECT_EQ(DevAlgExtract(print.width, print.height, pixels.data(), 500, tpl.data(), &length, nullptr),
              kNoContext);
}

TEST(MainExtractor, KeepsWhatTheCallerHeldBeyondTheCountsAndTheGrid) {
    const host::Print print = host::syntheticPrint(5, 1);
    FtrSet features;
    // Marks places that the extractor must leave alone: the matched values, the minutia slots past
    // minuCount and the cells outside the block grid. The print must give fewer than kMaxMinutiae
    // minutiae, or the last slot would be in use.
    features.minuMatched.fill(7);
    features.minuX.fill(-9);
    features.blkOrt[0].fill(42);
    features.blkOrt[127][127] = 43;
    RowImage image = rowsOf(print);
    extractFtrSet(image, features, {});
    EXPECT_TRUE(std::ranges::all_of(features.minuMatched, [](int matched) { return matched == 7; }));
    EXPECT_EQ(features.minuX[FtrSet::kMaxMinutiae - 1], -9);
    // Column blkCols is the first one to the right of the grid, where a write one cell too far
    // would land.
    EXPECT_EQ(features.blkOrt[0][features.blkCols], 42);
    EXPECT_EQ(features.blkOrt[127][127], 43);
}

// Runs the compact entry point on a copy of the print with a size and resolution that need not be
// its own. The claimed width times height must not exceed the pixels that the print holds.
int32_t extractCompact(const host::Print& print, int width, int height, int dpi, Bytes& tpl) {
    Bytes pixels = print.pixels;
    tpl.assign(kMaxDefaultCompactTplSize, 0);
    int32_t length = 0;
    const AlgContextPtr context{createAlgContext()};
    const int32_t code =
        DevAlgExtractCompact(width, height, pixels.data(), dpi, tpl.data(), &length, context.get());
    // Both kOk and kExtractionFailed report a length, so the template is cut to it; after any
    // other code it is emptied.
    tpl.resize(code == kOk || code == kExtractionFailed ? static_cast<size_t>(length) : 0);
    return code;
}

TEST(DevAlgExtractCompact, ChecksTheResolutionAndTheSizeAt500Dpi) {
    const host::Print print = host::syntheticPrint(6, 1, 300, 300);
    Bytes tpl;
    // The resolution may run from 50 to 5000, and the size is judged after scaling to 500 dpi. 40
    // x 40 at 1000 dpi becomes 20 x 20, and 300 x 300 at 5000 becomes 30 x 30: both pass the size
    // check and fail only for want of features. 300 x 300 at 50 dpi becomes 3000 x 3000 and is
    // refused as too large.
    const std::tuple<int, int, int, int32_t> cases[] = {
        {300, 300, 49, kBadResolution},      {300, 300, 5001, kBadResolution},  {15, 300, 500, kBadImageSize},
        {300, 15, 500, kBadImageSize},       {40, 40, 1000, kExtractionFailed}, {300, 300, 50, kBadImageSize},
        {300, 300, 5000, kExtractionFailed},
    };
    for (const auto& [width, height, dpi, code] : cases) {
        EXPECT_EQ(extractCompact(print, width, height, dpi, tpl), code)
            << width << ' ' << height << ' ' << dpi;
    }
    EXPECT_EQ(extractCompact(print, 300, 300, 500, tpl), kOk);
    EXPECT_GT(compactTplCount(tpl.data()), 10);
    Bytes atDoubleResolution;
    // The size passes as 300 x 300 at 500 dpi, but each 300-pixel row of the print is read as two
    // rows of 150, its left half above its right half, which tears the ridges apart.
    EXPECT_EQ(extractCompact(print, 150, 150, 250, atDoubleResolution), kExtractionFailed);
}

/// The minutiae of a template, each as x, y, type and direction.
std::vector<std::array<int, 4>> minutiaeOfTpl(const Bytes& tpl) {
    FtrSet features;
    EXPECT_GT(decodeCompactTpl(tpl, features), 0);
    std::vector<std::array<int, 4>> minutiae;
    for (int i = 0; i < features.minuCount; ++i) {
        const FtrMinutia minutia = features.minutia(i);
        minutiae.push_back({minutia.x, minutia.y, minutia.type, minutia.dir});
    }
    return minutiae;
}

TEST(DevAlgExtractCompact, StandardRecordsAndTheOrientationMapCarryWhatTheExtractorFound) {
    const host::Print print = host::syntheticPrint(8, 1);
    const AlgContextPtr context{createAlgContext()};
    context->extract.tplOrtMap = true;
    Bytes pixels = print.pixels;
    Bytes tpl(kMaxCompactTplSize);
    int32_t length = 0;
    ASSERT_EQ(DevAlgExtractCompact(print.width, print.height, pixels.data(), 500, tpl.data(), &length,
                                   context.get()),
              kOk);
    tpl.resize(static_cast<size_t>(length));
    const Bytes skeleton = pixels;

    // A direct run with the same parameters gives the reference for the skeleton and the
    // orientation map.
    FtrSet features;
    RowImage rows = rowsOf(print);
    extractFtrSet(rows, features, context->extract);
    EXPECT_EQ(skeleton, Bytes(rows.pixels().begin(), rows.pixels().end()));
    FtrSet decoded;
    ASSERT_GT(decodeCompactTpl(tpl, decoded), 0);
    ASSERT_EQ(decoded.blkCols, features.blkCols);
    ASSERT_EQ(decoded.blkRows, features.blkRows);
    for (int row = 0; row < features.blkRows; ++row) {
        EXPECT_TRUE(std::equal(decoded.blkOrt[row].begin(), decoded.blkOrt[row].begin() + decoded.blkCols,
                               features.blkOrt[row].begin()))
            << row;
    }

    const auto expected = minutiaeOfTpl(tpl);
    ASSERT_GE(expected.size(), 10U);
    using Extract = decltype(DevAlgExtractIso);
    using ToTpl = decltype(isoFmrToCompactTpl);
    // Both formats go through the same round trip: extract to a record, convert that to a compact
    // template and decode it. The limit is how many minutiae a record may carry, so 70 found
    // minutiae would come back as 60 from ISO and as all 70 from ANSI.
    for (const auto& [extract, toTpl, limit] :
         {std::tuple<Extract*, ToTpl*, size_t>{DevAlgExtractIso, isoFmrToCompactTpl, 60},
          {DevAlgExtractAnsi, ansiFmrToCompactTpl, 90}}) {
        pixels = print.pixels;
        Bytes record(kMaxAnsiFmrSize);
        ASSERT_EQ(
            extract(print.width, print.height, pixels.data(), 500, record.data(), &length, 3, context.get()),
            kOk);
        record.resize(static_cast<size_t>(length));
        EXPECT_EQ(pixels, skeleton);
        EXPECT_TRUE(extract == DevAlgExtractIso ? isIsoFmr(record) : isAnsiFmr(record));
        Bytes converted(kMaxCompactTplSize);
        int convertedLength = 0;
        ASSERT_EQ(toTpl(record, converted, convertedLength), kOk);
        converted.resize(static_cast<size_t>(convertedLength));
        const auto read = minutiaeOfTpl(converted);
        ASSERT_EQ(read.size(), std::min(expected.size(), limit));
        for (size_t i = 0; i < read.size(); ++i) {
            // Comparing by index also demands that the order is kept and that a shortened record
            // holds the first minutiae.
            EXPECT_EQ((std::array{read[i][0], read[i][1], read[i][2]}),
                      (std::array{expected[i][0], expected[i][1], expected[i][2]}))
                << i;
            // The records store angles in units of their own, so rounding there and back may move
            // a direction by up to 2 of 240 steps.
            EXPECT_LE(dirDiff(read[i][3], expected[i][3]), 2) << i;
        }
    }
}

TEST(DevAlgExtractCompact, AFailedAllocationGivesOutOfMemoryWritesNothingAndLeaksNothing) {
    const host::Print print = host::syntheticPrint(7, 1, 160, 180);
    const AlgContextPtr context{createAlgContext()};
    Bytes expected;
    ASSERT_EQ(extractCompact(print, print.width, print.height, 500, expected), kOk);
    size_t allocations = 0;
    // Fails one allocation per round, the first, then the second and so on, until a run gets
    // through with none failing. At that point the counter equals the number of allocations that
    // one extraction makes.
    for (;; ++allocations) {
        Bytes pixels = print.pixels;
        Bytes tpl(kMaxDefaultCompactTplSize, 0);
        int32_t length = -7;
        // Starts after the buffers and the context exist, so that only allocations of the
        // extraction are counted and failed.
        const support::AllocationWatch watch{allocations};
        const int32_t code = DevAlgExtractCompact(print.width, print.height, pixels.data(), 500, tpl.data(),
                                                  &length, context.get());
        if (!watch.hasFailed()) {
            EXPECT_EQ(code, kOk);
            break;
        }
        ASSERT_EQ(code, kOutOfMemory) << allocations;
        ASSERT_EQ(watch.liveBytes(), 0) << allocations;
        // The marker -7 and the unchanged pixels show that a failed run has written neither the
        // length nor the skeleton.
        ASSERT_EQ(length, -7);
        ASSERT_EQ(pixels, print.pixels);
    }
    // Guards against a loop that ends at once because no allocation was ever intercepted.
    EXPECT_GT(allocations, 5U);
}

}  // namespace
}  // namespace primary
