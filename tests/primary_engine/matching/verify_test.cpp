/*
 * Tests one-to-one comparison through DevAlgVerify. Cross-check data fixes the exact scores, while
 * random features, encoded in several formats, cover matching, truncation and refused input. The
 * Verify fixture keeps one context and one moved finger for each test, and most tests go through
 * its verify helper. Non-negative results are scores and negative ones are errors, which the
 * truncation and small-sensor tests rely on. The last test makes allocations fail one after
 * another and expects the same context to recover.
 */
#include "primary_engine/matching/verify.h"

#include <map>

#include <gtest/gtest.h>

#include "host/files.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "primary_engine/matching/match.h"
#include "tests/support/allocations.h"
#include "tests/support/feature_sets.h"
#include "tests/support/shared_data.h"

namespace primary {
namespace {

using common::Bytes;
using support::compactTplOf;
using support::randomFeatures;
using support::tplRecordOf;

class VerifyCrossCheck : public support::SharedDataTest, public testing::WithParamInterface<const char*> {
protected:
    // Loads the templates of the folder by file stem, then compares the pairs that the score file
    // names. A pair without a template file makes at() throw, which fails the test rather than
    // skipping the pair.
    static void expectScores(const std::filesystem::path& folder, const char* extension,
                             const char* scoreFile) {
        std::map<std::string, Bytes> tpls;
        for (const auto& file : host::listFiles(folder, extension))
            tpls[file.stem().string()] = host::readFile(file);
        // One context serves all pairs, so anything left over from one comparison would show as a
        // wrong score in a later one.
        const AlgContextPtr context{createAlgContext()};
        for (const auto& pair :
             support::readScoreFile(support::crossCheckFolder("primary", GetParam()) / scoreFile)) {
            ASSERT_EQ(DevAlgVerify(tpls.at(pair.first).data(), tpls.at(pair.second).data(), context.get()),
                      pair.score)
                << pair.first << ' ' << pair.second;
        }
    }
};

TEST_P(VerifyCrossCheck, CompactTemplatesScoreExactly) {
    expectScores(support::crossCheckFolder("primary", GetParam()), ".tpl", "scores.txt");
}

TEST_P(VerifyCrossCheck, ForeignIsoRecordsScoreExactly) {
    expectScores(support::printsFolder(GetParam()), ".iso", "foreign-scores.txt");
}

INSTANTIATE_TEST_SUITE_P(Sets, VerifyCrossCheck,
                         testing::Values("fvc2002-db1", "fvc2002-db2", "fvc2002-db3"));

// The writer returns the number of bytes it wrote, and the buffer of maximum size is cut down to
// that. Both standard writers share the signature that decltype takes from the ISO one.
Bytes standardRecordOf(decltype(ftrSetToIsoFmr)& write, const FtrSet& features) {
    Bytes buffer(kMaxAnsiFmrSize);
    return {buffer.begin(), buffer.begin() + write(features, buffer.data(), 0, 500, 500)};
}

// Puts the compact template at offset 512, behind a block of which just the first two bytes are
// set.
Bytes dualTplOf(const FtrSet& features) {
    const Bytes compact = compactTplOf(features);
    Bytes dual(512 + compact.size());
    common::ByteWriter{dual}.u8('A').u8(4).seek(512).bytes(compact);
    return dual;
}

std::vector<Bytes> everyFormatOf(const FtrSet& features) {
    return {compactTplOf(features), standardRecordOf(ftrSetToIsoFmr, features),
            standardRecordOf(ftrSetToAnsiFmr, features), tplRecordOf(compactTplOf(features)),
            dualTplOf(features)};
}

class Verify : public testing::Test {
protected:
    int verify(const Bytes& first, const Bytes& second) {
        return DevAlgVerify(first, second, m_context.get());
    }

    const AlgContextPtr m_context{createAlgContext()};
    // The features of seed 1 after a shift and a turn, so a match has to align the two sides
    // first. Templates made from seed 1 are therefore the same finger, and those from seed 2
    // another.
    const Bytes m_finger = compactTplOf(support::moved(randomFeatures(1), 20, 15, -10));
};

TEST_F(Verify, TellsFingersApartInEveryFormatOnEitherSide) {
    for (const Bytes& tpl : everyFormatOf(randomFeatures(1))) {
        EXPECT_GT(verify(tpl, m_finger), 500) << tpl[0];
        EXPECT_GT(verify(m_finger, tpl), 500) << tpl[0];
        // The overload that takes bare pointers gets no sizes, yet must agree with the one that
        // does.
        EXPECT_EQ(DevAlgVerify(tpl.data(), m_finger.data(), m_context.get()), verify(tpl, m_finger));
    }
    for (const Bytes& tpl : everyFormatOf(randomFeatures(2))) EXPECT_LT(verify(tpl, m_finger), 10) << tpl[0];
}

TEST_F(Verify, NeverScoresATemplateThatIsCutShort) {
    for (const Bytes& tpl : everyFormatOf(support::withUniformMap(randomFeatures(1, 30), 40))) {
        // A standard record ends with two bytes that are not read, and a "VXM" record with padding.
        const int spare = tpl[0] == 'F' ? 2 : tpl[0] == 'V' ? 512 - 43 - (tpl[41] << 8 | tpl[42]) : 0;
        // Tries each length from one byte up to the last one that still lacks a byte that is read.
        // For a "VXM" record with a payload of 100 bytes, 512 - 43 - 100 = 369 bytes are spare.
        for (auto end = tpl.begin() + 1; end < tpl.end() - spare; ++end) {
            EXPECT_LT(verify(m_finger, Bytes(tpl.begin(), end)), 0) << tpl[0] << ' ' << end - tpl.begin();
        }
    }
}

TEST_F(Verify, SaysWhyItCannotCompare) {
    Bytes wrongLength = standardRecordOf(ftrSetToIsoFmr, randomFeatures(1));
    // Byte 11 is the lowest byte of the record length in an ISO header, so the header no longer
    // agrees with the size of the data.
    ++wrongLength[11];
    Bytes overlongPayload = tplRecordOf(m_finger);
    // The payload starts at byte 43, and 43 + 469 = 512, so the length now claims the whole rest
    // of the record.
    common::ByteWriter{overlongPayload}.seek(41).u16be(469);
    const std::pair<Bytes, int> cases[] = {
        {{'C', 1}, kUnsupportedFormat},
        {{'A', 5}, kUnsupportedFormat},
        {wrongLength, kUnsupportedFormat},
        {tplRecordOf({'V', 'X', 'M'}), kUnsupportedFormat},
        {overlongPayload, kInvalidTemplate},
        {{0, 0, 0, 0, 0, 129, 0}, kInvalidTemplate},
        {{2, 0, 0, 0, 0, 0, 0, 9}, kInvalidTemplate},
        {{4, 0, 0, 0, 0, 0, 0, 3, 0, 0x9F}, kInvalidTemplate},
    };
    for (const auto& [tpl, code] : cases) {
        EXPECT_EQ(verify(m_finger, tpl), code) << testing::PrintToString(tpl);
        EXPECT_EQ(DevAlgVerify(tpl.data(), m_finger.data(), m_context.get()), code);
    }

    const uint8_t unsupported[] = {'C'};
    // The missing second template is reported although the first has an unsupported format, so the
    // null check comes before the look at the format.
    EXPECT_EQ(DevAlgVerify(unsupported, nullptr, m_context.get()), kNullTemplate);
    EXPECT_EQ(DevAlgVerify(m_finger, m_finger, nullptr), kNoContext);
    // Loading a gallery changes what the context is prepared for: a one-to-one comparison on it
    // then fails, even of a finger with itself. This has to stay the last step, as m_context is of
    // no use to verify afterwards.
    ASSERT_EQ(DevAlgLoadGallery(m_finger.data(), m_context.get()), kOk);
    EXPECT_EQ(verify(m_finger, m_finger), kComparisonFailed);
}

TEST_F(Verify, ASmallSensorTemplateMatchesNoOtherFormat) {
    // A mixed pair scores 0 and is not an error, whichever side the small-sensor template is on.
    EXPECT_EQ(verify({'O'}, m_finger), 0);
    EXPECT_EQ(verify(m_finger, {'O'}), 0);
    // Two go to the library, which finds nothing to match in a template without features.
    EXPECT_LE(verify({'O'}, {'O'}), 0);
}

/// A small-sensor library whose create gives `createCode`, and whose match scores the first bytes' sum.
template <int createCode>
struct FakeSmallSensorLibrary {
    // Each createCode makes a class of its own with its own counter. The counter's address also
    // serves as the handle, which lets match recognise a handle that create really gave out.
    static inline int handles = 0;  ///< Created and not yet destroyed.

    static int32_t create(void** handle) {
        // A failing create leaves the handle untouched.
        if (createCode != kOk) return createCode;
        *handle = &handles;
        ++handles;
        return kOk;
    }
    static int32_t match(void* handle, const uint8_t* first, int32_t, const uint8_t* second, int32_t) {
        return handle == &handles ? first[1] + second[1] : kComparisonFailed;
    }
    // Accepts null, so a destroy after a failed create does not upset the count.
    static void destroy(void* handle) {
        if (handle) --handles;
    }
    static constexpr SmallSensorMatcher kMatcher{create, match, destroy};
};

TEST(SmallSensorTpls, TheLibraryScoresOrFailsButAFailedCreateNeverScores) {
    const Bytes first{'O', 30};
    const Bytes second{'O', 25};
    using Working = FakeSmallSensorLibrary<kOk>;
    // 30 + 25 = 55, which also shows that the handle from create reached match. The count of 0
    // afterwards shows that it was destroyed.
    EXPECT_EQ(compareSmallSensorTpls(Working::kMatcher, first, second), 55);
    EXPECT_EQ(Working::handles, 0);
    EXPECT_EQ(compareSmallSensorTpls(FakeSmallSensorLibrary<-21>::kMatcher, first, second), -21);
    // A positive code such as 7 or 60 would read as a score if it were passed on, so it is turned
    // into an error; the negative -21 above is returned as it is.
    EXPECT_EQ(compareSmallSensorTpls(FakeSmallSensorLibrary<7>::kMatcher, first, second), kComparisonFailed);
    EXPECT_EQ(compareSmallSensorTpls(FakeSmallSensorLibrary<60>::kMatcher, first, second), kComparisonFailed);
}

TEST_F(Verify, AFailedAllocationIsAnErrorAndAWarmComparisonMakesNone) {
    FtrSet partial = randomFeatures(1);
    partial.minuCount = 20;
    const Bytes tpl = compactTplOf(partial);
    const int score = verify(m_finger, tpl);
    ASSERT_TRUE(score > 48 && score < 400) << "it must take both passes";

    for (size_t failAt = 0;; ++failAt) {
        // A new context for each round, made before the watch starts, so its own creation is
        // neither counted nor made to fail.
        const AlgContextPtr context{createAlgContext()};
        const support::AllocationWatch watch{failAt};
        const int result = DevAlgVerify(m_finger, tpl, context.get());
        // Once failAt is beyond the last allocation of a comparison, nothing fails and the loop
        // ends. The peak is measured in that round, as it is the one that ran undisturbed.
        if (!watch.hasFailed()) {
            EXPECT_LT(watch.peakBytes(), 200'000);
            break;
        }
        ASSERT_EQ(result, kComparisonFailed);
        // The context whose comparison just failed must give the full score on the next try.
        ASSERT_EQ(DevAlgVerify(m_finger, tpl, context.get()), score);
    }

    // m_context has already compared this pair above, so its buffers have the size they need.
    const support::AllocationWatch watch;
    verify(m_finger, tpl);
    EXPECT_EQ(watch.allocations(), 0U);
}

}  // namespace
}  // namespace primary
