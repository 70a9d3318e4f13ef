/*
 * Scores real fingerprint images with the whole engine, from extraction to matching, and holds the
 * results to limits. One test extracts an ISO record per print, scores the pairs and compares the
 * equal error rate with the limit of the set. The other merges three impressions of a finger, once
 * from images and once from templates, and wants the result to score higher with that finger's
 * other impressions than with other fingers. The second relies on the prints being listed finger
 * by finger, eight in a row.
 */
#include "second_engine/extraction/formats/foreign_records.h"
#include "second_engine/matching/engine/flat_operations.h"
#include "tests/second_engine/matching/engine/engine_driver.h"
#include "tests/support/shared_data.h"

namespace tevKNL {
namespace {

using common::Bytes;

struct PrintSet {
    const char* name;
    double maxEqualErrorRate;
};

class SecondEngineErrorRate : public support::SharedDataTest, public testing::WithParamInterface<PrintSet> {};

TEST_P(SecondEngineErrorRate, FromImagesStaysWithinItsLimit) {
    const std::vector<host::Print> prints = support::realPrints(GetParam().name);
    std::vector<Bytes> records;
    for (const host::Print& print : prints) {
        // The buffer gets the largest size a record can have before extraction, and is not trimmed
        // to the written length afterwards.
        Bytes& record = records.emplace_back(kMaxIsoRecordSize);
        ASSERT_EQ(
            TevExtractIso(0, 0, print.width, print.height, host::rowPointers(print).data(), record.data()),
            kTevOk);
    }

    TevArgs args;
    args.match.maxRotation = 360;
    CTevEngine engine;
    engine.ApplyArgs(&args);
    std::vector<measuring::ScoredPair> pairs;
    for (size_t i = 0; i < prints.size(); ++i) {
        // Starting at i + 1 scores each two prints once and no print against itself: 4 prints give
        // 6 pairs.
        for (size_t j = i + 1; j < prints.size(); ++j) {
            // errorRates receives nothing else, so the two names are all it has to tell pairs of
            // one finger from pairs of two.
            pairs.push_back({prints[i].name, prints[j].name,
                             scoreOf(engine, records[i], records[j], &CTevEngine::MatchIso)});
        }
    }
    EXPECT_LE(measuring::errorRates(pairs).equalErrorRate, GetParam().maxEqualErrorRate);
}

INSTANTIATE_TEST_SUITE_P(Sets, SecondEngineErrorRate,
                         testing::Values(PrintSet{"fvc2002-db1", 2.0}, PrintSet{"fvc2002-db2", 0.5},
                                         PrintSet{"fvc2002-db3", 1.0}));

using RealEnrolment = support::SharedDataTest;

TEST_F(RealEnrolment, OfThreeImpressionsKnowsTheOtherFiveFromEveryStranger) {
    constexpr size_t kImpressions = 8;
    const std::vector<host::Print> prints = support::realPrints("fvc2002-db1");
    CTevEngine engine = engineFor(prints[0].width, prints[0].height);
    std::vector<ScatteredImage> touches{prints.begin(), prints.end()};
    std::vector<Bytes> singles;
    singles.reserve(touches.size());
    for (const ScatteredImage& image : touches) singles.push_back(extracted(engine, image));

    // Each step starts a new finger, so the set must consist of whole blocks of eight.
    for (size_t first = 0; first < prints.size(); first += kImpressions) {
        SCOPED_TRACE(prints[first].name);
        const ImageRows images[] = {touches[first], touches[first + 1], touches[first + 2]};
        const uint8_t* templates[] = {singles[first].data(), singles[first + 1].data(),
                                      singles[first + 2].data()};
        float value = 0;
        for (const Bytes& merged : {
                 written([&](uint8_t*out, uint32_t*length) {
                     return engine.EnrollImg(images, 3, out, length, &value, 0);
                 }),
                 written([&](uint8_t*out, uint32_t*length) {
                     return engine.EnrollTpl(templates, 3, out, length, &value);
                 }),
             }) {
            float worstOwn = 9999;
            // Starting at 0 means that the finger's own scores must be above 0 even when no
            // stranger scores at all.
            float bestStranger = 0;
            for (size_t i = 0; i < prints.size(); ++i) {
                const float score = scoreOf(engine, merged, singles[i]);
                // Dividing the index gives the finger: for first = 8, prints 8 to 15 give 1. Of
                // these, 8 to 10 went into the template and are skipped, and 11 to 15 count as its
                // own.
                if (i / kImpressions != first / kImpressions) {
                    bestStranger = std::max(bestStranger, score);
                } else if (i >= first + 3) {
                    worstOwn = std::min(worstOwn, score);
                }
            }
            EXPECT_GT(worstOwn, bestStranger);
        }
    }
}

}  // namespace
}  // namespace tevKNL
