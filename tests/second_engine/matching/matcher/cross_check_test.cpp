/*
 * Compares the scores of MatchIso with stored ones, for ISO records read from a folder per print
 * set. Records are keyed by file name without extension, the names by which the score file refers
 * to them.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "host/files.h"
#include "second_engine/matching/engine/engine.h"
#include "tests/support/shared_data.h"

namespace tevKNL {
namespace {

class MatchIsoCrossCheck : public support::SharedDataTest, public testing::WithParamInterface<const char*> {};

// One engine serves all pairs, so a table that outlives its comparison shows here too.
TEST_P(MatchIsoCrossCheck, GivesEveryScore) {
    const auto folder = support::crossCheckFolder("second", GetParam());
    std::map<std::string, common::Bytes> records;
    for (const auto& file : host::listFiles(folder, ".iso"))
        records[file.stem().string()] = host::readFile(file);

    TevArgs args;
    args.match.maxRotation = 360;
    CTevEngine engine;
    engine.ApplyArgs(&args);

    for (const measuring::ScoredPair& pair : support::readScoreFile(folder / "scores.txt")) {
        float score = -1;
        // at() throws for a name without a record, so an incomplete folder fails the test instead
        // of passing unnoticed.
        engine.MatchIso(records.at(pair.first).data(), records.at(pair.second).data(), &score);
        ASSERT_NEAR(score, pair.score, 0.01) << pair.first << " against " << pair.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, MatchIsoCrossCheck,
                         testing::Values("fvc2002-db1", "fvc2002-db2", "fvc2002-db3"));

}  // namespace
}  // namespace tevKNL
