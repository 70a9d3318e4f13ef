// The whole road from images to decisions: the small-image extractor, then the packed block matcher.

#include <gtest/gtest.h>

#include "host/synthetic_finger.h"
#include "primary_engine/extraction/small_image/extract_tagged.h"
#include "primary_engine/matching/packed/match_tagged.h"
#include "tests/support/shared_data.h"

namespace primary {
namespace {

/// Compares every pair at level 1, expects no impostor to pass, and returns the percentage of genuine pairs
/// that fail.
double missedPercent(std::vector<host::Print> prints) {
    std::vector<TaggedTpl> templates;
    for (host::Print& print : prints) {
        EXPECT_GT(DevAlgExtractTagged(print.pixels.data(), print.width, print.height,
                                      templates.emplace_back().data()),
                  0)
            << print.name;
    }

    int genuine = 0;
    int missed = 0;
    for (size_t i = 0; i < prints.size(); ++i) {
        for (size_t j = i + 1; j < prints.size(); ++j) {
            const bool passes = matchTaggedTpl(templates[i], templates[j], 1) >= 50;
            if (host::fingerOf(prints[i].name) == host::fingerOf(prints[j].name)) {
                ++genuine;
                missed += !passes;
            } else {
                EXPECT_FALSE(passes) << prints[i].name << " and " << prints[j].name;
            }
        }
    }
    return 100.0 * missed / genuine;
}

using PackedFromRealPrints = support::SharedDataTest;

TEST_F(PackedFromRealPrints, OpticalSensor) {
    EXPECT_LE(missedPercent(support::realPrints("fvc2002-db1")), 5);
}

TEST_F(PackedFromRealPrints, CapacitiveSensor) {
    EXPECT_LE(missedPercent(support::realPrints("fvc2002-db3")), 11);
}

TEST(PackedFromSyntheticPrints, TellsFingersApart) {
    EXPECT_LE(missedPercent(host::syntheticPrints(6, 4)), 5);
}

}  // namespace
}  // namespace primary
