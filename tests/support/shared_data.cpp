/*
 * Finds the real prints and the cross-check values below QVX_SHARED_DIR and loads them for the
 * tests. The fixture checks that both folders exist before a test body runs, so the path and
 * reading functions do not check again.
 */
#include "tests/support/shared_data.h"

#include <cstdlib>
#include <fstream>

#include "host/files.h"

namespace support {

namespace fs = std::filesystem;

void SharedDataTest::SetUp() {
    if (fs::is_directory(QVX_SHARED_DIR "/prints") && fs::is_directory(QVX_SHARED_DIR "/cross-check")) return;
    const char* reason = "the real prints and cross-check values are not in " QVX_SHARED_DIR;
    const char* ci = std::getenv("CI");
    // FAIL returns from SetUp, so the skip below is reached only outside CI.
    if (ci != nullptr && std::string_view{ci} == "true") FAIL() << reason;
    GTEST_SKIP() << reason;
}

fs::path printsFolder(const std::string& set) { return fs::path{QVX_SHARED_DIR} / "prints" / set; }

fs::path crossCheckFolder(const std::string& engine, const std::string& set) {
    return fs::path{QVX_SHARED_DIR} / "cross-check" / engine / set;
}

std::vector<host::Print> realPrints(const std::string& set) { return host::readPrints(printsFolder(set)); }

std::vector<measuring::ScoredPair> readScoreFile(const fs::path& file) {
    std::ifstream in{file};
    std::vector<measuring::ScoredPair> pairs = measuring::readScores(in);
    // With an empty list, a test that loops over the pairs would pass without comparing anything.
    if (pairs.empty()) host::throwFileError(file, "holds no scores");
    return pairs;
}

}  // namespace support
