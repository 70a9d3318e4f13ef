/*
 * Checks the matcher on invented fingers whose true motion and pairs are known. Feature sets are
 * encoded as compact templates before they are compared, so the encoding is exercised as well.
 * Scores are mostly checked against limits or against a reference score of the same finger, while
 * settings are varied one at a time. The last tests cover the gallery, which has to be loaded,
 * matched and unloaded in that order.
 */
#include "primary_engine/matching/match.h"

#include <gtest/gtest.h>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/matching/verify.h"
#include "tests/support/feature_sets.h"

namespace primary {
namespace {

using common::Bytes;
using support::compactTplOf;
using support::moved;
using support::randomFeatures;

// The test framework builds a new fixture for each test, so settings changed in `m_context` do not
// carry over to the next one.
class Match : public testing::Test {
protected:
    MatchResultWithPairs match(const FtrSet& probe, const FtrSet& gallery) {
        MatchResultWithPairs result;
        EXPECT_EQ(DevAlgMatch(compactTplOf(probe), compactTplOf(gallery), &result, *m_context),
                  kMatchCompleted);
        return result;
    }

    int score(const FtrSet& probe, const FtrSet& gallery) {
        return DevAlgVerify(compactTplOf(probe), compactTplOf(gallery), m_context.get());
    }

    const AlgContextPtr m_context{createAlgContext()};
    const FtrSet m_finger = randomFeatures(1);
};

TEST_F(Match, RecoversTheMotionAndThePairs) {
    const MatchResult shifted = match(m_finger, moved(m_finger, 0, 30, -700));
    // The reported motion takes the gallery onto the probe. The gallery was shifted by (30, -700),
    // so the answer is the opposite.
    EXPECT_EQ(std::tuple(shifted.rotation, shifted.shiftX, shifted.shiftY), std::tuple(0, -30, 700));

    // A full circle has 240 steps, so 239 is one step backwards.
    for (const int turn : {1, 60, 120, 239}) {
        const MatchResultWithPairs result = match(moved(m_finger, turn, 5, 5), m_finger);
        EXPECT_EQ(result.rotation, turn);
        EXPECT_EQ(result.pairs.pairCount, m_finger.minuCount);
        // Moving a finger does not reorder its minutiae, so a correct pair has the same index on
        // both sides.
        EXPECT_EQ(result.pairs.probe, result.pairs.gallery);
    }
}

TEST_F(Match, AcceptsOnlyRotationsWithinTheWindow) {
    m_context->match.rotationWindow = 10;
    // 235 is 5 steps backwards and so lies within the window of 10, which has to be measured
    // around the circle.
    EXPECT_GT(score(m_finger, moved(m_finger, 235, 0, 0)), 500);
    EXPECT_LT(score(m_finger, moved(m_finger, 40, 0, 0)), 10);
}

TEST_F(Match, EveryPresetAndModeTellsFingersApart) {
    for (const int preset : {0, 100, 200, 300, 400, 500, 600, 700, 800, 810, 900, 1000, 1100, 1200}) {
        ASSERT_EQ(applyParamPreset(preset, *m_context), kOk);
        for (const int sizeMode : {kNormalSizeMode, kSmallTemplateSizeMode}) {
            ASSERT_EQ(setSizeMode(sizeMode, *m_context), kOk);
            // Pairs are captured in the normal mode alone, so the loop runs the matcher both with
            // and without capture.
            m_context->match.capturePairs = sizeMode == kNormalSizeMode;
            EXPECT_GT(score(m_finger, moved(m_finger, 17, 9, 4)), 300) << preset;
            EXPECT_LT(score(m_finger, randomFeatures(2)), 20) << preset;
        }
    }
}

TEST_F(Match, DeviationsCountBelowSecurityLevel2WhereTheyAreKnown) {
    FtrSet different = m_finger;
    for (int& deviation : different.minuDev) deviation += 15;
    FtrSet unknown = m_finger;
    unknown.minuDev.fill(FtrSet::kUnknownDev);
    // At the level the context starts with, a difference of 15 in all the deviations costs
    // nothing.
    EXPECT_EQ(score(m_finger, different), score(m_finger, m_finger));

    ASSERT_EQ(setSecurityLevel(1, *m_context), kOk);
    const int full = score(m_finger, m_finger);
    // An unknown deviation must not count as a difference.
    EXPECT_EQ(score(m_finger, unknown), full);
    EXPECT_NEAR(score(m_finger, different), full / 4.0, 5);
}

TEST_F(Match, TheOrientationMapsCountAtSecurityLevel0) {
    // The finger is turned by a right angle, so its ridges must have turned as well.
    const FtrSet probe = support::withUniformMap(m_finger, 10);
    const FtrSet turned = moved(m_finger, 60, 40, -25);
    ASSERT_EQ(setSecurityLevel(0, *m_context), kOk);
    const int withoutMap = score(probe, turned);
    // After a turn of 60 the probe's orientation 10 should read 70. A map of 74 is 4 off and costs
    // nothing, 100 is 30 off and halves the score, and 10 is 60 off, a right angle, and ruins it.
    EXPECT_EQ(score(probe, support::withUniformMap(turned, 74)), withoutMap);
    EXPECT_NEAR(score(probe, support::withUniformMap(turned, 100)), withoutMap / 2.0, 3);
    EXPECT_LT(score(probe, support::withUniformMap(turned, 10)), 5);
}

TEST_F(Match, TheOrientationMapFollowsTheMinutiae) {
    // Both maps show one patch of the skin only, around (200, 200) in the probe.
    const auto withPatch = [](FtrSet features, int x, int y, uint8_t orientation) {
        features = support::withUniformMap(features, FtrSet::kBackgroundBlock);
        // Sets 3 x 3 blocks of 16 pixels around the point: (200, 200) lies in block 12, so rows
        // and columns 11 to 13 are set. Both coordinates must be at least 16, or the index turns
        // negative.
        for (int k = 0; k < 9; ++k) features.blkOrt[y / 16 - 1 + k / 3][x / 16 - 1 + k % 3] = orientation;
        return features;
    };
    const FtrSet turned = moved(m_finger, 60, 70, -50);
    ASSERT_EQ(setSecurityLevel(0, *m_context), kOk);
    EXPECT_GT(score(withPatch(m_finger, 200, 200, 10), withPatch(turned, 370, 150, 70)), 500);
    // The orientation 70 is right for the turn, but the patch has stayed at (200, 200) instead of
    // moving with the minutiae to (370, 150).
    EXPECT_LT(score(withPatch(m_finger, 200, 200, 10), withPatch(turned, 200, 200, 70)), 5);
}

TEST_F(Match, ASingleCoreOnEachSideWeighsThePairs) {
    const auto withCores = [this](std::initializer_list<int> columns) {
        FtrSet features = m_finger;
        for (const int x : columns) features.addSingularPoint(x, 250, 0, FtrSet::kCore);
        return features;
    };
    m_context->match.useCore = true;
    const int full = score(m_finger, m_finger);
    // Cores 30 apart still agree. With two cores on one side the cores are ignored, however far
    // away they are, while single cores 650 apart reject the match.
    EXPECT_EQ(score(withCores({250}), withCores({280})), full);
    EXPECT_EQ(score(withCores({250}), withCores({900, 950})), full);
    EXPECT_EQ(score(withCores({250}), withCores({900})), 0);
}

TEST_F(Match, CopesWithTheFloodOfCandidatesFromRegularPatterns) {
    const FtrSet lattice = support::latticeFeatures(6, 30);
    EXPECT_GT(match(lattice, moved(lattice, 6, 0, 0)).score, 600);

    // Two heaps of minutiae that face each other: every pair is a candidate for every other.
    FtrSet heaps;
    for (int i = 0; i < 64; ++i) {
        // Only two distinct minutiae exist, 64 copies of each, facing opposite ways as 120 is half
        // a circle.
        heaps.addMinutia({100, 100, 0});
        heaps.addMinutia({180, 100, 120});
    }
    const MatchResultWithPairs result = match(heaps, heaps);
    EXPECT_GT(result.score, 48);
    EXPECT_EQ(result.pairs.pairCount, PairList::kCapacity);
}

TEST_F(Match, TheGalleryScoresAsDevAlgMatchDoes) {
    const Bytes loaded = compactTplOf(m_finger);
    for (int count = 0; count <= 40; count += 4) {
        const FtrSet other = moved(randomFeatures(1, count), 30, 8, 8);
        // This must come before the gallery is loaded, because a loaded gallery blocks
        // `DevAlgMatch`. The loaded finger takes the place of the probe here. A count of 0 tests
        // an empty template.
        const int expected = match(m_finger, other).score;
        ASSERT_EQ(DevAlgLoadGallery(loaded.data(), m_context.get()), kOk);
        // The second round shows that a comparison leaves the loaded gallery unchanged.
        for (int repeat = 0; repeat < 2; ++repeat) {
            MatchResult result;
            EXPECT_EQ(DevAlgMatchGallery(compactTplOf(other).data(), &result, m_context.get()),
                      expected > 10 ? kOk : kNoMatch);
            EXPECT_EQ(result.score, expected);
            // The other finger was turned by 30, so turning it back takes 240 - 30 = 210. Below a
            // score of 48 the rotation is not checked.
            EXPECT_TRUE(expected < 48 || result.rotation == 210) << result.rotation;
        }
        ASSERT_EQ(DevAlgUnloadGallery(m_context.get()), kOk);
    }
}

TEST_F(Match, TheGalleryIsLoadedOnceAndLocksOutOtherComparisons) {
    const Bytes bytes = compactTplOf(m_finger);
    const uint8_t* tpl = bytes.data();
    const uint8_t damaged[] = {0, 0, 0, 0, 0, 200, 0};
    // The result carries its own size, and a size the matcher does not accept is refused as a bad
    // argument.
    MatchResult oddSize{.size = 24};
    EXPECT_EQ(DevAlgLoadGallery(tpl, nullptr), kNoDefaultContext);
    ASSERT_EQ(DevAlgInit(), 0);
    AlgContext& context = *contextOrDefault(nullptr);

    EXPECT_EQ(DevAlgLoadGallery(nullptr, nullptr), kNullTemplate);
    EXPECT_EQ(DevAlgLoadGallery(damaged, nullptr), kInvalidTemplate);
    // The two failed loads above must leave no gallery behind, so matching and unloading are still
    // refused.
    EXPECT_EQ(DevAlgMatchGallery(tpl, nullptr, nullptr), kWrongGalleryState);
    EXPECT_EQ(DevAlgUnloadGallery(nullptr), kWrongGalleryState);

    EXPECT_EQ(DevAlgLoadGallery(tpl, nullptr), kOk);
    // A second load is refused rather than replacing the first, and direct matching is locked out
    // until the gallery is unloaded.
    EXPECT_EQ(DevAlgLoadGallery(tpl, nullptr), kWrongGalleryState);
    EXPECT_EQ(DevAlgMatch(tpl, tpl, nullptr, context), kWrongGalleryState);
    EXPECT_EQ(DevAlgMatchGallery(tpl, &oddSize, nullptr), kBadArgument);
    EXPECT_EQ(DevAlgMatchGallery(damaged, nullptr, nullptr), kInvalidTemplate);
    EXPECT_EQ(DevAlgMatchGallery(tpl, nullptr, nullptr), kOk);

    EXPECT_EQ(DevAlgUnloadGallery(nullptr), kOk);
    EXPECT_EQ(DevAlgMatch(tpl, tpl, nullptr, context), kMatchCompleted);
    EXPECT_EQ(DevAlgMatch(tpl, tpl, &oddSize, context), kBadArgument);
    EXPECT_EQ(DevAlgMatch(tpl, nullptr, nullptr, context), kNullTemplate);
    // Removes the default context again, as other tests expect to start without one.
    EXPECT_EQ(DevAlgUninit(), 0);
}

}  // namespace
}  // namespace primary
