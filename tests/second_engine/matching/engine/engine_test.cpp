/*
 * Puts synthetic prints through extraction, matching, enrolment and cropping on one engine class.
 * The checks are of three kinds: scores must fall on the right side of kSameFinger, engine output
 * must equal what the extractor and the record writers give when called directly, and failures
 * must return the expected code. Most tests configure an engine with engineFor, make templates
 * with extracted and compare them with scoreOf. Those helpers themselves expect a successful
 * return code, so a test of a refusal calls the engine method directly. An engine refuses work
 * until its arguments are applied, and again once it is destroyed.
 */
#include <numeric>

#include "primary_engine/extraction/formats/compact_tpl.h"
#include "second_engine/extraction/extractor.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "tests/second_engine/matching/engine/engine_driver.h"
#include "tests/second_engine/matching/matcher/made_prints.h"
#include "tests/support/allocations.h"

namespace tevKNL {
namespace {

using common::Bytes;
using support::codeThrownBy;
using support::packed;

class EngineFormats : public testing::TestWithParam<FeatureFormat> {};

// Three touches of finger 1 are enrolled in three ways: as a single sample, as merged images and
// as merged templates. Each result is then matched with touch 4, which went into none of them, and
// with a touch of finger 2.
TEST_P(EngineFormats, TellFingersApartFromSingleAndMergedTemplates) {
    CTevEngine engine = engineFor(256, 360, GetParam());
    const std::array touches = {touch(1, 1), touch(1, 2), touch(1, 3)};
    const std::array samples = {extracted(engine, touches[0]), extracted(engine, touches[1]),
                                extracted(engine, touches[2])};
    const Bytes own = extracted(engine, touch(1, 4));
    const Bytes stranger = extracted(engine, touch(2, 1));

    float fromImages = 0;
    float fromTemplates = 0;
    // Both arrays hold bare pointers into touches and samples, so those must stay alive and
    // unchanged through the two enrolment calls below.
    const ImageRows images[] = {touches[0], touches[1], touches[2]};
    const uint8_t* templates[] = {samples[0].data(), samples[1].data(), samples[2].data()};
    for (const Bytes& tpl : {
             samples[0],
             written([&](uint8_t*out, uint32_t*length) {
                 return engine.EnrollImg(images, 3, out, length, &fromImages, 0);
             }),
             written([&](uint8_t*out, uint32_t*length) {
                 return engine.EnrollTpl(templates, 3, out, length, &fromTemplates);
             }),
         }) {
        EXPECT_GT(scoreOf(engine, tpl, own), kSameFinger);
        EXPECT_LT(scoreOf(engine, tpl, stranger), kSameFinger);
    }
    // Both values start at 0, so these checks pass only if enrolment stores a score of its own
    // through the pointer.
    EXPECT_GT(fromImages, kSameFinger);
    EXPECT_GT(fromTemplates, kSameFinger);
}

INSTANTIATE_TEST_SUITE_P(All, EngineFormats, testing::Values(kFormatC1, kFormatC2, kFormatC3, kFormatPS));

TEST(Engine, FindsAndMatchesAFingerUnderTheDefaultArguments) {
    CTevEngine engine;
    const TevArgs defaults;
    engine.ApplyArgs(&defaults);
    const auto onLargeGlass = [&](int finger, int impression) {
        const host::Print print = host::syntheticPrint(finger, impression);
        // The grey drops by one every 32 rows, from 255 at the top to 255 - 2047 / 32 = 192 at the
        // bottom.
        host::Print glass{.name = {}, .width = 2048, .height = 2048, .pixels = Bytes(2048 * 2048)};
        // Unevenly lit: on glass of one single grey the search for the finger finds no contrast to go by.
        for (size_t i = 0; i < glass.pixels.size(); ++i)
            glass.pixels[i] = static_cast<uint8_t>(255 - i / 2048 / 32);
        // The top left corner of the print lies at row 1200 and column 1300, so the finger has to
        // be found away from the middle of the glass.
        int y = 1200;
        for (const uint8_t* row : host::rowPointers(print))
            std::copy_n(row, print.width, &glass.pixels[y++ * 2048 + 1300]);
        // The table of rows is a temporary that lasts until this full expression ends, which is
        // after Extract has returned.
        return extracted(engine, host::rowPointers(glass).data());
    };
    const Bytes first = onLargeGlass(1, 1);
    EXPECT_GT(scoreOf(engine, first, onLargeGlass(1, 2)), kSameFinger);
    EXPECT_LT(scoreOf(engine, first, onLargeGlass(2, 1)), kSameFinger);
}

/// Each operation against what the extractor gives for the same image in one block.
class EngineExtraction : public testing::Test {
protected:
    EngineExtraction() { m_extractor.Init({.imageWidth = 256, .imageHeight = 360}); }

    template <class Pipeline>
    FtrRecord recordBy(Pipeline pipeline, const uint8_t* mask = nullptr) {
        // Image and mask are set again for each call, so a mask from an earlier call is replaced,
        // by null where none is given.
        m_extractor.SetImage(m_print.pixels.data(), 0, mask);
        FtrRecord record;
        pipeline(&record);
        return record;
    }

    // The stated size of 11 by 22 differs from the real 256 by 360, so a match with engine output
    // shows that the record carries the size the caller passed and not the one the engine was set
    // up with.
    static Bytes ansiOf(const FtrRecord& record, uint8_t fingerPosition) {
        Bytes bytes(kMaxAnsiRecordSize);
        writeAnsiRecord(
            record,
            {.width = 11, .height = 22, .fingerPosition = fingerPosition, .impression = 3, .quality = 44},
            bytes);
        return bytes;
    }

    // The order of these members matters: m_image is initialised from m_print, so m_print must be
    // declared first.
    host::Print m_print = host::syntheticPrint(1, 1, 256, 360);
    ScatteredImage m_image{m_print};
    CTevEngine m_engine = engineFor(256, 360);
    CTevFtrExtract m_extractor;
};

TEST_F(EngineExtraction, TakesImageAndMaskFromRowsThatLieApart) {
    host::Print mask = m_print;
    std::ranges::fill(mask.pixels, 0);
    // The mask is 1 in the upper 180 of the 360 rows and 0 below.
    std::fill_n(mask.pixels.begin(), 256 * 180, 1);
    const FtrRecord record =
        recordBy([&](FtrRecord* out) { m_extractor.FtrExtract(out); }, mask.pixels.data());
    EXPECT_EQ(extracted(m_engine, m_image, ScatteredImage{mask}), packed(record, kFormatPS));
    // Without the mask the result must differ, or the equality above would also hold for an engine
    // that ignored its mask.
    EXPECT_NE(extracted(m_engine, m_image), packed(record, kFormatPS));

    uint8_t expected = 0;
    uint8_t quality = 0;
    // Only the image setup of recordBy is wanted here; the record it returns stays unfilled and is
    // dropped.
    recordBy([&](FtrRecord*) { m_extractor.GetQuality(&expected); });
    EXPECT_EQ(m_engine.GetQuality(m_image, &quality, 0, nullptr), 0);
    EXPECT_EQ(quality, expected);
}

TEST_F(EngineExtraction, WritesIsoRecordsAndPadsOnlyTheFixedOne) {
    const FtrRecord record = recordBy([&](FtrRecord* out) { m_extractor.FtrExtract(out); });
    // The filler 0xEE shows which bytes a call leaves alone: ExtractIso must write the record and
    // nothing after it.
    Bytes expected(513, 0xEE);
    const size_t length = writeIsoRecord(record, 300, 400, expected);
    Bytes out(513, 0xEE);
    EXPECT_EQ(m_engine.ExtractIso(m_image, out.data(), nullptr, 2, nullptr, 300, 400), 0);
    EXPECT_EQ(out, expected);

    // The fixed variant prints a line to standard output, which is captured so that it can be
    // compared too.
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_engine.ExtractIsoFixed(m_image, out.data(), nullptr, 2, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Before FtrExtract\n");
    // The fixed record is padded with zeros up to byte 511, while the last byte, number 512, must
    // keep its filler. No size is passed to that call, yet the expected header still states 300 by
    // 400.
    std::fill(expected.begin() + length, expected.end() - 1, 0);
    EXPECT_EQ(out, expected);
}

TEST_F(EngineExtraction, ChoosesThePipelineOfAnAnsiRecordByTheFingerPosition) {
    // The enhanced image comes from another finger, so features taken from it cannot be mistaken
    // for those of m_print.
    const host::Print enhanced = host::syntheticPrint(2, 1, 256, 360);
    host::Print orientation = enhanced;
    std::ranges::fill(orientation.pixels, 30);
    for (uint8_t position = 1; position <= 2; ++position) {
        // The plus sign promotes the uint8_t to int, so the trace shows a number and not a control
        // character.
        SCOPED_TRACE(+position);
        Bytes out(kMaxAnsiRecordSize);
        EXPECT_EQ(m_engine.ExtractAnsi(m_image, out.data(), nullptr, position, nullptr, 44, 3, 11, 22), 0);
        EXPECT_EQ(out,
                  ansiOf(recordBy([&](FtrRecord* record) { m_extractor.FtrExtractFast(record, position); }),
                         position));

        // Clearing the buffer keeps the record of the call above from passing for the result of
        // the next one.
        std::ranges::fill(out, 0);
        EXPECT_EQ(m_engine.ExtractAnsiFromEnh(m_image, ScatteredImage{enhanced}, ScatteredImage{orientation},
                                              out.data(), nullptr, position, nullptr, 44, 3, 11, 22),
                  0);
        // Of the two positions tried, 1 takes the pipeline that works with the enhanced image
        // beside the original, and 2 takes FtrExtractFromEnh.
        const auto pipeline =
            position == 1 ? &CTevFtrExtract::FtrExtractWithEnh : &CTevFtrExtract::FtrExtractFromEnh;
        const FtrRecord expected = recordBy([&](FtrRecord* record) {
            (m_extractor.*pipeline)(record, enhanced.pixels.data(), orientation.pixels.data());
        });
        EXPECT_EQ(out, ansiOf(expected, position));
    }
}

TEST(Engine, RefusesWorkBeforeItsArgumentsAreAppliedAndAfterItIsDestroyed) {
    const ScatteredImage image = touch(1, 1);
    const ImageRows images[] = {image};
    const Bytes tpl = packed(support::recordWith({}), kFormatC1);
    const uint8_t* templates[] = {tpl.data()};
    // A valid crop, a 1 by 1 window in a 2 by 2 source, so that the code 20 below comes from the
    // state of the engine and not from these arguments.
    const CropArgs crop = {0, 2, 2, 1, 1};
    Bytes out(512);
    float score = 1;

    // The first engine never receives arguments; the second receives them and is then destroyed.
    // Both must answer alike.
    std::array<CTevEngine, 2> engines = {CTevEngine{}, engineFor(256, 360)};
    engines[1].Destroy();
    for (CTevEngine& engine : engines) {
        EXPECT_EQ(engine.Extract(image, out.data(), nullptr, 0, nullptr), 20);
        EXPECT_EQ(engine.Match(tpl.data(), tpl.data(), &score), 20);
        EXPECT_EQ(engine.EnrollTpl(templates, 1, out.data(), nullptr, &score), 20);
        EXPECT_EQ(engine.EnrollImg(images, 1, out.data(), nullptr, &score, 0), 20);
        EXPECT_EQ(engine.CropImage(tpl.data(), out.data(), &crop), 20);
    }
}

TEST(Engine, MatchesTheFirst200MinutiaeAndThreeSingularPointsOfLargerInputs) {
    CTevEngine engine = engineFor(256, 360);
    // The scores are compared exactly, since the surplus entries must have no influence at all.
    // The lower bound on the first score rules out that all three are equal merely because nothing
    // matched.
    const auto sameScore = [&](EngineMatch match, const Bytes& larger, const Bytes& cut) {
        const float score = scoreOf(engine, larger, larger, match);
        EXPECT_GT(score, kSameFinger);
        EXPECT_EQ(scoreOf(engine, cut, cut, match), score);
        EXPECT_EQ(scoreOf(engine, larger, cut, match), score);
    };

    // An ISO record states up to 255 minutiae: here a made print and then a lattice of far-off ones.
    Bytes iso(kMaxIsoRecordSize);
    writeIsoRecord(matcher::madePrint(), 256, 360, iso);
    // Keeps the 28 header bytes and the first 35 minutiae of 6 bytes each, and drops whatever
    // followed them so that more entries can be appended.
    iso.resize(28 + 6 * 35);
    for (int i = 35; i < 255; ++i) {
        const int x = 300 + i % 20 * 30;
        const int y = 400 + i / 20 * 30;
        // Coordinates are stored high byte first, with the type in the top two bits of the first
        // byte. For i = 35, x is 300 + 15 * 30 = 750 and y is 400 + 30 = 430, which gives 0x42
        // 0xEE 0x01 0xAE; the angle 35 * 37 = 1295 wraps to 15.
        const std::array<uint8_t, 6> entry = {static_cast<uint8_t>(0x40 | x >> 8), static_cast<uint8_t>(x),
                                              static_cast<uint8_t>(y >> 8),        static_cast<uint8_t>(y),
                                              static_cast<uint8_t>(i * 37),        40};
        iso.insert(iso.end(), entry.begin(), entry.end());
    }
    // Cuts the list to `count` entries, appends two zero bytes for an empty extended data block,
    // and rewrites the length and the count to agree. With 200 entries the length is 28 + 1200 + 2
    // = 1230, stored as 0 0 0x04 0xCE.
    const auto withCount = [&](int count) {
        Bytes record{iso.begin(), iso.begin() + 28 + 6 * count};
        record.insert(record.end(), {0, 0});
        const uint32_t length = static_cast<uint32_t>(record.size());
        record[8] = 0;
        record[9] = static_cast<uint8_t>(length >> 16);
        record[10] = static_cast<uint8_t>(length >> 8);
        record[11] = static_cast<uint8_t>(length);
        record[27] = static_cast<uint8_t>(count);
        return record;
    };
    sameScore(&CTevEngine::MatchIso, withCount(255), withCount(200));

    // A compact template may hold five singular points.
    const FtrRecord made = matcher::madePrint();
    // The points are added in a fixed order, so the template with three holds the same first three
    // as the one with five.
    const auto compact = [&](int singularPoints) {
        primary::FtrSet features;
        for (const FtrMinu& minutia : made.usedMinutiae())
            features.addMinutia({minutia.x, minutia.y, minutia.direction, minutia.type - 1, 9});
        for (int i = 0; i < singularPoints; ++i)
            features.addSingularPoint(60 + 40 * i, 100 + 30 * i, 20 * i, 1);
        Bytes tpl(primary::kMaxCompactTplSize);
        tpl.resize(primary::encodeCompactTpl(features, tpl, primary::ExtractParams{}));
        return tpl;
    };
    sameScore(&CTevEngine::MatchCompact, compact(5), compact(3));
}

TEST(Engine, ReturnsTheCodeOfAnErrorAndWorksAsBeforeAfterIt) {
    CTevEngine engine = engineFor(200, 200, kFormatC1);
    const ScatteredImage image = touch(1, 1, 200, 200);
    const Bytes tpl = extracted(engine, image);
    const float selfScore = scoreOf(engine, tpl, tpl);

    Bytes out(512);
    // Starts at 1 so that the 0 expected after the failed call shows that it was written.
    uint8_t quality = 1;
    EXPECT_EQ(engine.Extract(nullptr, out.data(), nullptr, 0, nullptr), 1);
    EXPECT_EQ(engine.Extract(image, nullptr, nullptr, 0, nullptr), 20);
    EXPECT_EQ(engine.GetQuality(image, &quality, 0, nullptr), 3);
    EXPECT_EQ(quality, 0);
    // engineFor does not look at the code of ApplyArgs, so the unusable format 7 shows only when
    // Extract is called.
    EXPECT_EQ(engineFor(200, 200, 7).Extract(image, out.data(), nullptr, 0, nullptr), 20);

    Bytes damaged = tpl;
    ++damaged[40];
    // In turn: a good template with one byte changed, a buffer of zeros, a template without
    // minutiae, and one with a single minutia. The codes tell 20 from 21, but the score must be 0
    // for each.
    const std::pair<Bytes, int> unusable[] = {{damaged, 21},
                                              {Bytes(512), 20},
                                              {packed(support::recordWith({}), kFormatPS), 20},
                                              {packed(support::recordWith({{1, 1, 0}}), kFormatPS), 21}};
    for (const auto& [bad, code] : unusable) {
        float score = 1;
        EXPECT_EQ(engine.Match(tpl.data(), bad.data(), &score), code);
        EXPECT_EQ(score, 0);
    }

    // The same engine object goes on after all these failures and must give identical bytes and an
    // identical score.
    EXPECT_EQ(extracted(engine, image), tpl);
    EXPECT_EQ(scoreOf(engine, tpl, tpl), selfScore);
}

TEST(Engine, WorksAsBeforeAfterAnyAllocationHasFailed) {
    const ScatteredImage image = touch(1, 1, 150, 150);
    CTevEngine reference = engineFor(150, 150);
    const Bytes tpl = extracted(reference, image);
    Bytes out(7950);
    float score = 0;
    CTevEngine engine;
    support::failEachAllocation(
        [&] {
            try {
                // If this line throws, the assignment has not happened and the engine keeps the
                // state it had before, which is why the check below also accepts one that was
                // never configured.
                engine = engineFor(150, 150);
                // The codes of these two calls are ignored, because a failure is allowed here;
                // what counts is how the engine behaves afterwards.
                engine.Extract(image, out.data(), nullptr, 0, nullptr);
                engine.Match(tpl.data(), out.data(), &score);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        },
        [&](bool /*finished*/) {
            if (engine.Extract(image, out.data(), nullptr, 0, nullptr) == 20) return;  // never configured
            // `out` has room for any template, so only its first tpl.size() bytes are compared.
            EXPECT_TRUE(std::equal(tpl.begin(), tpl.end(), out.begin()));
            EXPECT_EQ(scoreOf(engine, tpl, out), scoreOf(reference, tpl, tpl));
        });
}

TEST(Enrolment, UsesFiveSamplesAtMostAndPassesOverAnImageThatFails) {
    CTevEngine engine = engineFor(256, 360);
    const std::array touches = {touch(1, 1), touch(1, 2)};
    const Bytes tpl = extracted(engine, touches[0]);
    float value = 0;

    // The sixth entry is null and must not be read. Five copies of one template agree fully, hence
    // the top score of 9999.
    const uint8_t* templates[] = {tpl.data(), tpl.data(), tpl.data(), tpl.data(), tpl.data(), nullptr};
    written(
        [&](uint8_t* out, uint32_t* length) { return engine.EnrollTpl(templates, 6, out, length, &value); });
    EXPECT_EQ(value, 9999);

    // The null image fails to extract, yet enrolment must still return 0 and merge the two touches
    // around it.
    const ImageRows images[] = {touches[0], nullptr, touches[1]};
    const Bytes merged = written(
        [&](uint8_t* out, uint32_t* length) { return engine.EnrollImg(images, 3, out, length, &value, 0); });
    EXPECT_GT(scoreOf(engine, merged, tpl), kSameFinger);
}

TEST(Enrolment, ThatHasNothingToMergeSaysSoAndWritesNothing) {
    CTevEngine engine = engineFor(256, 360);
    const Bytes sparse = packed(support::recordWith({{1, 1, 0}}), kFormatPS);
    const uint8_t* templates[] = {sparse.data(), sparse.data()};
    const ImageRows images[] = {nullptr, nullptr};
    Bytes out(7950);
    float value = 1;
    // No samples, samples with too few minutiae and images that fail all end in code 16, with the
    // output buffer left as it was.
    EXPECT_EQ(engine.EnrollTpl(templates, 0, out.data(), nullptr, &value), 16);
    EXPECT_EQ(engine.EnrollTpl(templates, 2, out.data(), nullptr, &value), 16);
    EXPECT_EQ(engine.EnrollImg(images, 2, out.data(), nullptr, &value, 0), 16);
    EXPECT_EQ(engine.EnrollImg(images, 1, out.data(), nullptr, &value, 0), 16);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(out, Bytes(7950));

    // A buffer of zeros is not passed over like the sparse template: EnrollTpl throws code 20
    // instead of returning it, so a direct caller has to be ready for an exception.
    templates[1] = out.data();
    EXPECT_EQ(codeThrownBy([&] { engine.EnrollTpl(templates, 2, out.data(), nullptr, &value); }), 20);
}

TEST(CropImage, CopiesTheWindowThatItsModeChooses) {
    struct Case {
        CropArgs args;
        int code;
        Bytes window;
    };
    // The source counts from 0 in 5 rows of 10, so a value n lies at row n / 10 and column n % 10.
    // A plain crop of 2 by 3 leaves 3 rows and 7 columns over and starts at row 2, column 4, the
    // halves rounded up: 24. The centre 0x80000000, 99 lies outside, and the window is held at the
    // left edge and the last two rows: 30. A window higher or wider than its source gives 20.
    const Case cases[] = {
        {{0, 5, 10, 2, 3}, 0, {24, 25, 26, 34, 35, 36}},
        {{CropArgs::kAboutCentre, 5, 10, 2, 3, 8, 1}, 0, {6, 7, 8, 16, 17, 18}},
        {{CropArgs::kAboutCentre, 5, 10, 2, 3, 0x80000000, 99}, 0, {30, 31, 32, 40, 41, 42}},
        {{CropArgs::kNothing, 5, 10, 2, 3}, 0, Bytes(6)},
        {{CropArgs::kFindFinger, 5, 10, 2, 3}, 3, Bytes(6)},  // too small to search
        {{0, 5, 10, 6, 1}, 20, Bytes(6)},
        {{CropArgs::kAboutCentre, 10, 5, 1, 6}, 20, Bytes(6)},
    };
    Bytes source(50);
    std::iota(source.begin(), source.end(), 0);
    CTevEngine engine = engineFor(256, 360);
    for (const Case& c : cases) {
        Bytes window(6);
        EXPECT_EQ(engine.CropImage(source.data(), window.data(), &c.args), c.code) << &c - cases;
        EXPECT_EQ(window, c.window) << &c - cases;
    }
}

}  // namespace
}  // namespace tevKNL
