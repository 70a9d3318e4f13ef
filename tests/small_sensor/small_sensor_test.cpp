// The small-sensor library through its four operations, as the primary engine calls it.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/synthetic_finger.h"
#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/matching/verify.h"
#include "tests/support/allocations.h"
#include "tests/support/shared_data.h"

namespace {

using common::Bytes;
using testing::AllOf;
using testing::Ge;
using testing::Le;

/// Above this the adapter takes two prints for one finger.
constexpr int kMatchThreshold = 48;

/// A template, or the code of a refusal.
struct Extracted {
    int code = 0;
    // Stays empty when the extraction was refused.
    Bytes tpl;
};

// The same `which` with another `impression` is another print of the same finger.
host::Print finger(int which, int impression, int width = 160, int height = 160) {
    return host::syntheticPrint(which, impression, width, height);
}

/// A copy of `tpl` in a block of exactly as many bytes as the library may read, so that a sanitizer sees any
/// read beyond them.
std::unique_ptr<uint8_t[]> exactBlock(const Bytes& tpl) {
    // The block starts zeroed, so a shorter template is followed by zeros up to the limit. A
    // longer one is cut there.
    auto block = std::make_unique<uint8_t[]>(kQvxMiniMaxTplSize);
    std::copy_n(tpl.begin(), std::min(tpl.size(), kQvxMiniMaxTplSize), block.get());
    return block;
}

/// One handle for the test's life, as a caller may keep it.
class MiniLibrary : public testing::Test {
protected:
    // If this fails, the test body is skipped but TearDown still runs, with the handle still null.
    // Releasing null is allowed, as MiniHandle checks.
    void SetUp() override { ASSERT_EQ(QvxMiniCreate(&m_handle), primary::kOk); }
    void TearDown() override { QvxMiniDestroy(m_handle); }

    /// Also checks that nothing is written beyond the longest template.
    Extracted extract(const Bytes& pixels, int width, int height) {
        constexpr uint8_t kGuard = 0xA5;
        Bytes out(kQvxMiniMaxTplSize + 64, kGuard);
        // Starts at -1 so that a success that leaves the length unwritten fails the range check
        // below.
        int32_t length = -1;
        const int code = QvxMiniExtract(m_handle, pixels.data(), width, height, out.data(), &length, 0);
        // Comes before the return for refusals, so a refused image must not write past the limit
        // either.
        EXPECT_TRUE(
            std::all_of(out.begin() + kQvxMiniMaxTplSize, out.end(), [](uint8_t b) { return b == kGuard; }));
        if (code != primary::kOk) return {code, {}};
        EXPECT_THAT(length, AllOf(Ge(1), Le(static_cast<int32_t>(kQvxMiniMaxTplSize))));
        // The check above does not stop the test, so the length is clamped: a wild or negative one
        // must not reach resize.
        out.resize(std::clamp<size_t>(length, 0, kQvxMiniMaxTplSize));
        return {code, out};
    }

    Extracted extract(const host::Print& print) { return extract(print.pixels, print.width, print.height); }

    int match(const Bytes& first, const Bytes& second) {
        // Both blocks are temporaries that live until the end of this statement, which covers the
        // whole call.
        return QvxMiniMatch(m_handle, exactBlock(first).get(), 0, exactBlock(second).get(), 0);
    }

    void* m_handle = nullptr;
};

TEST(MiniHandle, IsMadeAndReleasedAndAMissingOneIsRefused) {
    EXPECT_EQ(QvxMiniCreate(nullptr), primary::kNullArgument);
    void* handle = nullptr;
    ASSERT_EQ(QvxMiniCreate(&handle), primary::kOk);
    EXPECT_NE(handle, nullptr);
    QvxMiniDestroy(handle);
    QvxMiniDestroy(nullptr);

    const host::Print print = finger(1, 1);
    // Starts with the letter of a valid template, so that the missing handle is what the match
    // call below has to object to.
    uint8_t tpl[kQvxMiniMaxTplSize] = {'O'};
    int32_t length = 0;
    EXPECT_EQ(QvxMiniExtract(nullptr, print.pixels.data(), 160, 160, tpl, &length, 0),
              primary::kNullArgument);
    EXPECT_EQ(QvxMiniMatch(nullptr, tpl, 0, tpl, 0), primary::kNullArgument);
}

TEST_F(MiniLibrary, TellsSyntheticFingersApart) {
    const Extracted first = extract(finger(1, 1));
    const Extracted again = extract(finger(1, 2));
    const Extracted stranger = extract(finger(2, 1));
    ASSERT_EQ(first.code, primary::kOk);
    ASSERT_EQ(again.code, primary::kOk);
    ASSERT_EQ(stranger.code, primary::kOk);
    EXPECT_EQ(first.tpl[0], 'O');

    EXPECT_GT(match(first.tpl, first.tpl), kMatchThreshold);
    EXPECT_GT(match(first.tpl, again.tpl), kMatchThreshold);
    EXPECT_GT(match(again.tpl, first.tpl), kMatchThreshold);
    // The lower bound matters: error codes are negative, and one of them would otherwise pass for
    // a low score.
    EXPECT_THAT(match(first.tpl, stranger.tpl), AllOf(Ge(0), Le(kMatchThreshold)));
}

TEST_F(MiniLibrary, IsWhereTheEngineTakesNarrowImages) {
    const host::Print print = finger(3, 1, 192, 256);
    const Extracted direct = extract(print);
    ASSERT_EQ(direct.code, primary::kOk);

    const primary::AlgContextPtr context{primary::createAlgContext()};
    // A copy, compared with the print afterwards to show that extraction leaves the pixels alone.
    Bytes pixels = print.pixels;
    Bytes tpl(kQvxMiniMaxTplSize);
    int32_t length = 0;
    ASSERT_EQ(primary::DevAlgExtract(192, 256, pixels.data(), 500, tpl.data(), &length, context.get()),
              primary::kOk);
    tpl.resize(length);
    // The engine must hand on the library's template byte for byte, its length included.
    EXPECT_EQ(tpl, direct.tpl);
    EXPECT_EQ(pixels, print.pixels) << "the library only reads the image";

    const Extracted other = extract(finger(3, 2, 192, 256));
    ASSERT_EQ(other.code, primary::kOk);
    EXPECT_EQ(primary::DevAlgVerify(direct.tpl, other.tpl, context.get()), match(direct.tpl, other.tpl));
}

TEST_F(MiniLibrary, NeedsThreeMinutiaeForAMatchEvenWithItself) {
    // Minutiae well apart, in a print of one orientation.
    const primary::FtrMinutia minutiae[] = {
        {40, 40, 10, 0, 10, 0}, {100, 60, 100, 1, 20, 0}, {60, 120, 170, 0, 30, 0}};
    primary::FtrSet features;
    features.blkCols = features.blkRows = 10;
    // Every block gets the same orientation, so the map gives no help in telling places apart.
    for (int row = 0; row < 10; ++row) std::fill_n(features.blkOrt[row].begin(), 10, uint8_t{30});
    primary::ExtractParams options;
    options.tplQualityBytes = options.tplOrtMap = true;

    // The set grows by one minutia per round, so templates with one, two and three minutiae are
    // tried in turn.
    for (const primary::FtrMinutia& minutia : minutiae) {
        features.addMinutia(minutia);
        Bytes tpl(kQvxMiniMaxTplSize);
        tpl[0] = 'O';
        // The encoder writes behind the letter, which belongs to the library's format and not to
        // the compact template.
        ASSERT_GT(primary::encodeCompactTpl(features, std::span{tpl}.subspan(1), options), 0);
        const int itself = match(tpl, tpl);
        // An equality of two conditions: one or two minutiae must stay at or below the threshold,
        // and three must exceed it.
        EXPECT_EQ(itself > kMatchThreshold, features.minuCount == 3)
            << itself << " with " << features.minuCount;
    }
}

TEST_F(MiniLibrary, RefusesWhatCannotBeToldApart) {
    // Builds an image row by row from a function of column and row. Sides below 1 count as 1,
    // which keeps the size and the divisions valid.
    const auto image = [](int width, int height, auto pixelAt) {
        Bytes pixels(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1));
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(
                pixelAt(static_cast<int>(i % std::max(width, 1)), static_cast<int>(i / std::max(width, 1))));
        }
        return pixels;
    };
    const auto grey = [](int, int) { return 128; };
    // Ridges without an ending or a fork: a clear flow, and nothing in it that could be matched.
    const auto ridges = [](int x, int y) {
        // Values stay between 28 and 228, so the cast to a byte cannot wrap. The pattern repeats
        // every 9 pixels across and 18 down, which puts the ridges about 8 pixels apart.
        return 128 + 100 * std::sin(2 * std::numbers::pi * (x + 0.5 * y) / 9);
    };
    struct Case {
        const char* what;
        int width;
        int height;
        Bytes pixels;
        int code;
    };
    // The badly sized images are grey as well, yet report their size and not a failed extraction:
    // the size is judged before the content. The limits tried are 15 pixels on either side and
    // 2049 in height.
    const Case cases[] = {
        {"an even grey", 160, 160, image(160, 160, grey), primary::kExtractionFailed},
        {"straight ridges", 160, 160, image(160, 160, ridges), primary::kTooFewFeatures},
        {"too narrow", 15, 160, image(15, 160, grey), primary::kBadImageSize},
        {"too low", 160, 15, image(160, 15, grey), primary::kBadImageSize},
        {"too high", 16, 2049, image(16, 2049, grey), primary::kBadImageSize},
        {"a negative width", -160, 160, image(160, 160, grey), primary::kBadImageSize},
    };
    for (const Case& c : cases) EXPECT_EQ(extract(c.pixels, c.width, c.height).code, c.code) << c.what;

    const host::Print print = finger(1, 1);
    Bytes tpl(kQvxMiniMaxTplSize);
    int32_t length = 0;
    // One pointer is null at a time with all else valid, so each argument is shown to be checked
    // by itself.
    EXPECT_EQ(QvxMiniExtract(m_handle, nullptr, 160, 160, tpl.data(), &length, 0), primary::kNullArgument);
    EXPECT_EQ(QvxMiniExtract(m_handle, print.pixels.data(), 160, 160, nullptr, &length, 0),
              primary::kNullArgument);
    EXPECT_EQ(QvxMiniExtract(m_handle, print.pixels.data(), 160, 160, tpl.data(), nullptr, 0),
              primary::kNullArgument);
}

TEST_F(MiniLibrary, KeepsTheTemplateOfALongSensorWithinItsLimit) {
    // Two fingers one above the other hold more minutiae and map than a template has room for.
    Bytes pixels;
    for (int which = 1; which <= 2; ++which) {
        const host::Print print = finger(which, 1, 192, 256);
        // Rows are stored one after another and both prints have the same width, so appending the
        // pixels puts one print below the other.
        pixels.insert(pixels.end(), print.pixels.begin(), print.pixels.end());
    }
    const Extracted tall = extract(pixels, 192, 2 * 256);
    ASSERT_EQ(tall.code, primary::kOk);
    // At most four bytes of the limit may stay unused.
    EXPECT_GT(tall.tpl.size(), kQvxMiniMaxTplSize - 5) << "the minutiae fill what the map leaves";
    EXPECT_GT(match(tall.tpl, tall.tpl), kMatchThreshold);

    // A third leaves no room for a single minutia beside the map.
    const host::Print third = finger(3, 1, 192, 256);
    pixels.insert(pixels.end(), third.pixels.begin(), third.pixels.end());
    // Lack of room is reported with the same code as a side out of range.
    EXPECT_EQ(extract(pixels, 192, 3 * 256).code, primary::kBadImageSize);
}

TEST_F(MiniLibrary, ReadsNoFurtherThanTheLimitWhateverTheBytesAre) {
    const Extracted real = extract(finger(5, 1));
    ASSERT_EQ(real.code, primary::kOk);
    const int itself = match(real.tpl, real.tpl);

    // Bytes after the longest template change nothing.
    Bytes followed = real.tpl;
    // The filler begins right behind the real template, where exactBlock puts zeros. An equal
    // score shows that the end is found from the template itself, as no length is passed.
    followed.resize(2 * kQvxMiniMaxTplSize, 0xFF);
    EXPECT_EQ(QvxMiniMatch(m_handle, followed.data(), 0, followed.data(), 0), itself);

    // Each byte of a real template at its extremes, then random bytes behind the letter.
    std::vector<Bytes> hostile;
    // Starts at 1 to keep the letter, without which the template would be refused before its
    // content is read.
    for (size_t at = 1; at < kQvxMiniMaxTplSize; ++at) {
        for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
            Bytes tpl = real.tpl;
            tpl.resize(kQvxMiniMaxTplSize);
            tpl[at] = value;
            hostile.push_back(tpl);
        }
    }
    std::mt19937 random{7};
    // The generator has a fixed seed, so a failure comes back with the same bytes on the next run.
    for (int i = 0; i < 500; ++i) {
        Bytes tpl(kQvxMiniMaxTplSize);
        std::ranges::generate(tpl, [&] { return static_cast<uint8_t>(random()); });
        tpl[0] = 'O';
        tpl[1] &= 7;  // The CompactTpl's flags: deviations, singular points, orientation map.
        hostile.push_back(tpl);
    }
    for (const Bytes& tpl : hostile) {
        // A score or a refusal is equally acceptable here. What counts is that the call returns
        // without reading past the block, and each template is tried on both sides.
        EXPECT_GE(match(tpl, real.tpl), primary::kInvalidTemplate);
        EXPECT_GE(match(real.tpl, tpl), primary::kInvalidTemplate);
    }

    Bytes notOurs = real.tpl;
    notOurs[0] = 'C';
    EXPECT_EQ(match(notOurs, real.tpl), primary::kInvalidTemplate);
    EXPECT_EQ(match(real.tpl, notOurs), primary::kInvalidTemplate);
    // A null template gets the code of a foreign one, unlike a null handle or the null pointers in
    // extraction.
    EXPECT_EQ(QvxMiniMatch(m_handle, nullptr, 0, real.tpl.data(), 0), primary::kInvalidTemplate);
    EXPECT_EQ(QvxMiniMatch(m_handle, real.tpl.data(), 0, nullptr, 0), primary::kInvalidTemplate);
}

TEST(MiniMemory, AShortageIsAnErrorAndLeavesNothingBehind) {
    const host::Print print = finger(6, 1);
    Bytes tpl(kQvxMiniMaxTplSize);
    // Runs the whole life of a handle, stopping at the first error but always releasing it. On
    // success the returned code is the score of the match. The image and template buffers are made
    // outside, so they do not count as allocations of the library.
    const auto everyCall = [&] {
        void* handle = nullptr;
        int code = QvxMiniCreate(&handle);
        int32_t length = 0;
        if (code == primary::kOk)
            code = QvxMiniExtract(handle, print.pixels.data(), 160, 160, tpl.data(), &length, 0);
        if (code == primary::kOk) code = QvxMiniMatch(handle, tpl.data(), 0, tpl.data(), 0);
        QvxMiniDestroy(handle);
        return code;
    };
    // Each round lets a later allocation fail, until a round gets through without reaching the
    // failing one.
    for (size_t failAt = 0;; ++failAt) {
        const support::AllocationWatch watch{failAt};
        const int code = everyCall();
        // Read after the handle is released but while the watch still exists.
        EXPECT_EQ(watch.liveBytes(), 0) << "leaked when allocation " << failAt << " failed";
        // No allocation failed, so every one has had its turn. This last run must give a real
        // match.
        if (!watch.hasFailed()) {
            EXPECT_GT(code, kMatchThreshold);
            break;
        }
        // Stops the test at the first wrong code, so the open-ended loop cannot run on.
        ASSERT_EQ(code, primary::kOutOfMemory) << "when allocation " << failAt << " failed";
    }
}

/// What the library makes of every pair of a set of real prints. A refused print misses all its pairs.
struct Figures {
    int topImpostor = 0;
    double missedPercent = 0;
    int refused = 0;
};

struct PrintSet {
    const char* name;
    double missesAllowed;  ///< Percent: what the main extractor and matcher miss as they are.
};

// GoogleTest finds this by its argument type and shows the name of the set instead of its raw
// bytes.
void PrintTo(const PrintSet& set, std::ostream* out) { *out << set.name; }

class MiniRealPrints : public support::SharedDataTest, public testing::WithParamInterface<PrintSet> {
protected:
    static Figures measure(const std::vector<host::Print>& prints) {
        void* handle = nullptr;
        EXPECT_EQ(QvxMiniCreate(&handle), primary::kOk);
        std::vector<Bytes> tpls;
        Figures figures;
        for (const host::Print& print : prints) {
            Bytes tpl(kQvxMiniMaxTplSize);
            int32_t length = 0;
            const int code = QvxMiniExtract(handle, print.pixels.data(), print.width, print.height,
                                            tpl.data(), &length, 0);
            // A refused print keeps an empty template in the list, so templates and prints still
            // share their indices.
            tpl.resize(code == primary::kOk ? length : 0);
            figures.refused += code == primary::kOk ? 0 : 1;
            tpls.push_back(tpl);
        }
        int genuine = 0;
        int missed = 0;
        for (size_t i = 0; i < prints.size(); ++i) {
            // Starts behind i, so each pair is measured once and no print meets itself.
            for (size_t j = i + 1; j < prints.size(); ++j) {
                const bool bothTaken = !tpls[i].empty() && !tpls[j].empty();
                const int score = bothTaken ? QvxMiniMatch(handle, exactBlock(tpls[i]).get(), 0,
                                                           exactBlock(tpls[j]).get(), 0)
                                            : 0;
                // An error code would otherwise pass unnoticed as a very low score, a miss or a
                // harmless stranger.
                EXPECT_GE(score, 0) << prints[i].name << ' ' << prints[j].name;
                if (host::fingerOf(prints[i].name) == host::fingerOf(prints[j].name)) {
                    ++genuine;
                    // A score of exactly the threshold is a miss, as a match has to exceed it.
                    missed += score > kMatchThreshold ? 0 : 1;
                } else {
                    figures.topImpostor = std::max(figures.topImpostor, score);
                }
            }
        }
        QvxMiniDestroy(handle);
        // Without genuine pairs the divisor is 1 and the result 0 percent. One miss among three
        // genuine pairs gives 33.3.
        figures.missedPercent = 100.0 * missed / std::max(genuine, 1);
        return figures;
    }
};

TEST_P(MiniRealPrints, KeepsStrangersWellBelowTheThresholdAndMissesLess) {
    const Figures figures = measure(support::realPrints(GetParam().name));
    // Recorded before the checks, so the test report holds the figures whether or not they pass.
    RecordProperty("topImpostor", figures.topImpostor);
    RecordProperty("missedPercent", testing::PrintToString(figures.missedPercent));
    RecordProperty("refused", figures.refused);
    std::printf("%s: top impostor %d, %.1f %% of genuine pairs missed, %d prints refused\n", GetParam().name,
                figures.topImpostor, figures.missedPercent, figures.refused);
    // Stricter than the threshold of 48, leaving a margin of 8 points between the best stranger
    // and a false match.
    EXPECT_LE(figures.topImpostor, 40);
    EXPECT_LE(figures.missedPercent, GetParam().missesAllowed);
}

INSTANTIATE_TEST_SUITE_P(Sets, MiniRealPrints,
                         testing::Values(PrintSet{"fvc2002-db1-192x256", 16},
                                         PrintSet{"fvc2002-db1-160x160", 61}));

}  // namespace
