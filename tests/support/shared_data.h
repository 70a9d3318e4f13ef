#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "benchmarks/scores.h"
#include "host/print.h"

namespace support {

/// The fixture of every test that reads the real prints or the cross-check values, which lie in `shared`
/// beside the project. Where that folder is absent the test is skipped, except under CI=true, where it fails.
class SharedDataTest : public testing::Test {
protected:
    void SetUp() override;
};

/// The folder of a set of real prints, such as "fvc2002-db1".
std::filesystem::path printsFolder(const std::string& set);

/// The folder of the cross-check values of an engine ("primary", "packed" or "second") for a set.
std::filesystem::path crossCheckFolder(const std::string& engine, const std::string& set);

std::vector<host::Print> realPrints(const std::string& set);

/// The lines of a score file. There is at least one.
std::vector<measuring::ScoredPair> readScoreFile(const std::filesystem::path& file);

}  // namespace support
