/*
 * Runs quality scoring and template extraction over real prints and demands results identical to
 * stored ones, down to the byte. Each parameter names a set whose folder holds a list of expected
 * qualities and codes and one template per print. One context serves a whole set, so the outcome
 * must not depend on the prints before.
 */
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "host/files.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/quality.h"
#include "tests/support/shared_data.h"

namespace primary {
namespace {

using common::Bytes;

struct Expected {
    int quality = 0;
    int code = 0;
};

/// The lines NAME QUALITY CODE of a set's extract.txt.
std::map<std::string, Expected> expectedResults(const std::filesystem::path& folder) {
    // A file that cannot be opened yields an empty map, which the size check in the test then
    // catches.
    std::ifstream in{folder / "extract.txt"};
    std::map<std::string, Expected> results;
    std::string name;
    Expected expected;
    while (in >> name >> expected.quality >> expected.code) results[name] = expected;
    return results;
}

class ExtractCrossCheck : public support::SharedDataTest, public testing::WithParamInterface<const char*> {};

TEST_P(ExtractCrossCheck, QualityCodeAndTemplateAreExact) {
    const std::filesystem::path folder = support::crossCheckFolder("primary", GetParam());
    const std::map<std::string, Expected> expected = expectedResults(folder);
    const std::vector<host::Print> prints = support::realPrints(GetParam());
    ASSERT_EQ(prints.size(), expected.size());
    ASSERT_EQ(prints.size(), 80U);

    const AlgContextPtr context{createAlgContext()};
    for (const host::Print& print : prints) {
        SCOPED_TRACE(print.name);
        const Expected& wanted = expected.at(print.name);
        // Extraction reads the same buffer that the quality call was given, so this copy is
        // compared with the original in between.
        Bytes pixels = print.pixels;
        EXPECT_EQ(QvxEx_GetQuality(print.width, print.height, pixels.data(), nullptr), wanted.quality);
        ASSERT_EQ(pixels, print.pixels);

        Bytes tpl(kMaxDefaultCompactTplSize);
        int32_t length = 0;
        EXPECT_EQ(DevAlgExtract(print.width, print.height, pixels.data(), print.dpi, tpl.data(), &length,
                                context.get()),
                  wanted.code);
        // Stops on a zero or negative length, since the cast below would turn a negative one into
        // a huge size.
        ASSERT_GT(length, 0);
        tpl.resize(static_cast<size_t>(length));
        EXPECT_EQ(tpl, host::readFile(folder / (print.name + ".tpl")));
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, ExtractCrossCheck,
                         testing::Values("fvc2002-db1", "fvc2002-db2", "fvc2002-db3"));

}  // namespace
}  // namespace primary
