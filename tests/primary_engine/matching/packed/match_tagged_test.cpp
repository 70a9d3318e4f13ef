/*
 * Compares two tagged templates and checks the score, from invented sets up to stored scores of
 * real prints. Most tests change a feature set, pack it into a template through scoreOf and look
 * at the result, so they cover the packed form as well as the matcher. The two entry points
 * differ: matchTaggedTpl takes a level and returns distinct failure codes, while DevAlgMatchTagged
 * takes bare pointers, caps high scores and turns failures into 0.
 */
#include "primary_engine/matching/packed/match_tagged.h"

#include <map>

#include <gmock/gmock.h>

#include "host/files.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/matching/packed/transforms.h"
#include "tests/support/allocations.h"
#include "tests/support/shared_data.h"
#include "tests/support/tagged_sets.h"

namespace primary {
namespace {

using support::inventedSet;
using support::taggedTplOf;

int scoreOf(const TaggedFtrSet& first, const TaggedFtrSet& second, int level = 1) {
    return matchTaggedTpl(taggedTplOf(first), taggedTplOf(second), level);
}

/// Another touch: turned, shifted, and with the last `changed` minutiae replaced by false ones.
TaggedFtrSet touchedAgain(TaggedFtrSet set, int rotation, int changed) {
    // The set and its grid are turned by separate calls, so both need the same transform, or the
    // ridge directions would no longer fit the minutiae. The false minutiae overwrite the tail, so
    // `changed` must not exceed the size of the set.
    const packed::Transform transform{{128, 128}, rotation, {9, -6}};
    packed::rotateTaggedFtrSet(set, transform);
    packed::rotateOrtGrid(set.grid, transform);
    std::ranges::copy(inventedSet(999, changed).minu, set.minu.end() - changed);
    return set;
}

TEST(MatchTagged, KnowsAFingerAtAnyRotation) {
    const TaggedFtrSet finger = inventedSet(1);
    // A full turn is 240 steps, so steps of 7 give 35 rotations, from 0 to 238. Eight of the 30
    // minutiae are false in each touch, yet the genuine pair must reach the level 1 threshold of
    // 50.
    for (int rotation = 0; rotation < kFullTurn; rotation += 7) {
        EXPECT_GE(scoreOf(finger, touchedAgain(finger, rotation, 8)), 50) << rotation;
        EXPECT_EQ(scoreOf(inventedSet(2), touchedAgain(finger, rotation, 8)), kNoMatch) << rotation;
    }
}

TEST(MatchTagged, AConclusiveAlignmentScoresTwiceTheThreshold) {
    const TaggedFtrSet finger = inventedSet(1);
    // The thresholds follow from the halves: 1 at level 0, 50 at level 1 and 100 at level 2.
    // Levels outside that range, here 3 and -1, score like level 1.
    for (const auto& [level, score] : {std::pair{0, 2}, {1, 100}, {2, 200}, {3, 100}, {-1, 100}}) {
        EXPECT_EQ(scoreOf(finger, finger, level), score) << level;
    }
}

TEST(MatchTagged, TheQuickCheckOverrulesTheClassFilter) {
    TaggedFtrSet first = inventedSet(1);
    TaggedFtrSet second = first;
    // Classes 4 and 6 exclude each other, so even identical minutiae give no match while there are
    // no singular points.
    first.patternClass = 4;
    second.patternClass = 6;
    EXPECT_EQ(scoreOf(first, second), kNoMatch);

    first.singular.append(support::taggedCore(120, 110, 60));
    // The extra core comes before the shared one, so the two prints do not hold the shared core at
    // the same place in their lists. The classes still differ, and the sure score must come out
    // all the same.
    second.singular.append(support::taggedCore(60, 60, 0));
    second.singular.append(support::taggedCore(120, 110, 60));
    EXPECT_EQ(scoreOf(first, touchedAgain(second, 25, 0)), kSureMatchScore);
}

TEST(MatchTagged, DamagedRecordsAreSafe) {
    // A list filled to capacity leaves no spare slots, which makes it the largest record that the
    // damage below is applied to.
    const TaggedFtrSet finger = inventedSet(1, MinuList::kCapacity);
    // Works on a copy, so the damages do not add up and `finger` stays whole as the partner.
    const auto changed = [&](auto change) {
        TaggedFtrSet set = finger;
        change(set);
        return set;
    };
    const std::map<std::string, TaggedFtrSet> hopeless{
        {"wrong magic", changed([](auto& set) { set.magic = 'B'; })},
        {"two minutiae", changed([](auto& set) { set.minu.count = 2; })},
        {"no grid", changed([](auto& set) { set.grid = {}; })},
        {"no columns", changed([](auto& set) { set.grid.gridCols = 0; })},
        {"one spot", changed([](auto& set) { set.minu.records.fill(set.minu[0]); })},
    };
    for (const auto& [name, set] : hopeless) {
        EXPECT_EQ(scoreOf(set, finger, 0), kNoMatch) << name;
        // A damaged record must not even match itself, and level 0 has the lowest threshold, so no
        // low score can slip past unseen.
        EXPECT_EQ(scoreOf(set, set, 0), kNoMatch) << name;
    }

    // Directions past a full turn wrap.
    const auto pointingAt = [&](int base) {
        // Base 240 gives directions 240 to 254 and a core at 254, which still fit in a byte. Less
        // one full turn of 240 they equal the 0 to 14 of base 0, so both prints must count as the
        // same.
        return changed([&](auto& set) {
            for (TaggedMinu& minutia : set.minu) minutia.dir = static_cast<uint8_t>(base + minutia.dir % 15);
            set.singular.append(support::taggedCore(100, 100, base + 14));
        });
    };
    EXPECT_EQ(scoreOf(pointingAt(240), pointingAt(0)), kSureMatchScore);
}

TEST(MatchTagged, ReportsLackOfMemory) {
    const common::Bytes tpl = taggedTplOf(inventedSet(1));
    // The helper's return value must be above zero, or the test would pass without a single
    // allocation having failed.
    EXPECT_GT(support::failEachAllocation([&] { return matchTaggedTpl(tpl, tpl, 1); },
                                          [](int code) { EXPECT_EQ(code, kOutOfMemory); }),
              0U);
}

TEST(MatchTagged, TheClampedEntryGivesZeroForEveryFailure) {
    const common::Bytes tpl = taggedTplOf(inventedSet(1));
    EXPECT_EQ(DevAlgMatchTagged(tpl.data(), tpl.data()), 100);
    EXPECT_EQ(DevAlgMatchTagged(tpl.data(), taggedTplOf(inventedSet(2)).data()), 0);
    EXPECT_EQ(DevAlgMatchTagged(tpl.data(), nullptr), 0);
    EXPECT_EQ(DevAlgMatchTagged(nullptr, tpl.data()), 0);
}

class MatchTaggedCrossCheck : public support::SharedDataTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(MatchTaggedCrossCheck, GivesEveryScore) {
    const std::filesystem::path folder = support::crossCheckFolder("packed", GetParam());
    // Keyed by file name without extension, which is how the score file names its templates. A
    // name without a template makes at() throw.
    std::map<std::string, common::Bytes> templates;
    for (const auto& file : host::listFiles(folder, ".tag"))
        templates[file.stem().string()] = host::readFile(file);

    for (const auto& [first, second, score] : support::readScoreFile(folder / "scores.txt")) {
        EXPECT_EQ(matchTaggedTpl(templates.at(first), templates.at(second), 1), score)
            << first << " " << second;
        // matchTaggedTpl may go above the sure score, but the clamped entry must stop exactly
        // there.
        if (score > kSureMatchScore) {
            EXPECT_EQ(DevAlgMatchTagged(templates.at(first).data(), templates.at(second).data()),
                      kSureMatchScore);
        }
    }
}

// The values are folder names, and each becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(RealPrints, MatchTaggedCrossCheck, testing::Values("fvc2002-db1", "fvc2002-db3"));

}  // namespace

}  // namespace primary
