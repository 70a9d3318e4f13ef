/*
 * Checks how a context reacts to the calls that configure, create and release it. Security level,
 * preset and size mode together select the slope and intercept that calibrationOf reads back. The
 * default context is shared and counted by reference, so a test that starts it must give back what
 * it took, or a later one would see a wrong count.
 */
#include "primary_engine/extraction/alg_context.h"

#include <gtest/gtest.h>

#include "primary_engine/common/result_codes.h"
#include "tests/support/allocations.h"

namespace primary {
namespace {

std::pair<int, int> calibrationOf(const AlgContext& context) {
    return {context.match.calSlope, context.match.calIntercept};
}

TEST(AlgContext, IsCalibratedForItsPresetSizeModeAndSecurityLevel) {
    const struct {
        int preset, sizeMode, level, slope, intercept;
    } cases[] = {{0, 0, 0, 929, 2898},      {810, 256, 1, 764, -57},  {1200, 0, 2, 535, 1360},
                 {100, 256, 2, 573, -3092}, {600, 0, 1, 1365, -1052}, {1100, 256, 0, 1095, -729}};
    const AlgContextPtr context{createAlgContext()};
    EXPECT_EQ(calibrationOf(*context), std::pair(535, 1360));
    // One context serves all the cases, so each setting must replace what the case before left
    // behind.
    for (const auto& c : cases) {
        ASSERT_EQ(setSecurityLevel(c.level, *context), kOk);
        ASSERT_EQ(applyParamPreset(c.preset, *context), kOk);
        ASSERT_EQ(setSizeMode(c.sizeMode, *context), kOk);
        EXPECT_EQ(calibrationOf(*context), std::pair(c.slope, c.intercept)) << c.preset;
        EXPECT_EQ(context->match.galleryPairBudget, c.sizeMode == 0 ? 1400 : 300);
    }
}

TEST(AlgContext, AnUnknownSettingChangesNothing) {
    const AlgContextPtr context{createAlgContext()};
    ASSERT_EQ(applyParamPreset(300, *context), kOk);
    EXPECT_EQ(applyParamPreset(50, *context), kBadArgument);
    EXPECT_EQ(setSecurityLevel(3, *context), kBadArgument);
    EXPECT_EQ(setSecurityLevel(-1, *context), kBadArgument);
    EXPECT_EQ(setSizeMode(1, *context), kBadArgument);
    EXPECT_EQ(calibrateScore(*context), kOk);
    // Writing the field directly bypasses setSecurityLevel, so calibrateScore has to refuse the
    // level itself and leave the slope and intercept of preset 300 in place.
    context->match.securityLevel = 3;
    EXPECT_EQ(calibrateScore(*context), kBadArgument);
    EXPECT_EQ(calibrationOf(*context), std::pair(1317, -3111));
    EXPECT_EQ(context->match.pairDistMin, 10);
}

TEST(AlgContext, APresetUndoesTheOneBeforeItButKeepsTheCallersPolicy) {
    const AlgContextPtr context{createAlgContext()};
    // Presets leave rotationWindow alone, so 30 survives both of them, whereas densityBinarize is
    // theirs to set and 700 switches it back on.
    context->match.rotationWindow = 30;
    context->extract.densityBinarize = false;
    ASSERT_EQ(applyParamPreset(200, *context), kOk);
    EXPECT_FALSE(context->extract.densityBinarize);
    ASSERT_EQ(applyParamPreset(700, *context), kOk);
    EXPECT_TRUE(context->extract.densityBinarize);
    EXPECT_FALSE(context->extract.ortSquaredDiff);
    EXPECT_EQ(context->match.pairDistTol, 13);
    EXPECT_EQ(context->match.rotationWindow, 30);
}

TEST(AlgContext, TheDefaultContextLivesUntilTheLastReferenceIsGivenBack) {
    for (const int before : {0, 1, 2}) EXPECT_EQ(DevAlgInit(), before);
    // The second call already reports 0 while one reference is left, so 0 does not mean that the
    // context is gone: contextOrDefault still finds it before the third.
    for (const int reported : {2, 0, 0}) {
        EXPECT_NE(contextOrDefault(nullptr), nullptr);
        EXPECT_EQ(DevAlgUninit(), reported);
    }
    EXPECT_EQ(contextOrDefault(nullptr), nullptr);
    EXPECT_EQ(DevAlgUninit(), kNoDefaultContext);
}

TEST(AlgContext, ReportsALackOfMemory) {
    AlgContext* handle = nullptr;
    const auto refused = [](int code) { EXPECT_EQ(code, kNoContext); };
    EXPECT_EQ(support::failEachAllocation([&] { return DevAlgCreate(&handle); }, refused), 1U);
    EXPECT_EQ(DevAlgDestroy(handle), kOk);
    EXPECT_EQ(DevAlgDestroy(nullptr), kNullContext);

    EXPECT_EQ(support::failEachAllocation(DevAlgInit, refused), 1U);
    // A single release empties the count, which shows that the refused DevAlgInit took no
    // reference.
    EXPECT_EQ(DevAlgUninit(), 0);
    EXPECT_EQ(DevAlgUninit(), kNoDefaultContext);
}

}  // namespace
}  // namespace primary
