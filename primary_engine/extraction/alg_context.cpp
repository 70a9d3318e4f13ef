/*
 * Manages the lifetime of contexts, including a default one shared through a reference count, and
 * switches the matcher's modes. Both setters check their argument before they write, so a refusal
 * changes nothing, and both end in calibrateScore, because the calibration depends on what they
 * set.
 */
#include "primary_engine/extraction/alg_context.h"

#include <new>

#include "primary_engine/common/result_codes.h"

namespace primary {
namespace {

AlgContext* g_defaultContext = nullptr;
int g_defaultReferences = 0;

}  // namespace

AlgContext* createAlgContext() {
    auto* context = new (std::nothrow) AlgContext;
    if (context) calibrateScore(*context);
    return context;
}

int destroyAlgContext(AlgContext* context) {
    if (!context) return kNullContext;
    delete context;
    return kOk;
}

int DevAlgCreate(AlgContext** handle) {
    *handle = createAlgContext();
    return *handle ? kContextCreated : kNoContext;
}

int DevAlgDestroy(AlgContext* handle) { return destroyAlgContext(handle); }

int DevAlgInit() {
    if (g_defaultReferences == 0) g_defaultContext = createAlgContext();
    // The count rises only when a context exists, so after a failed allocation it stays 0 and the
    // next call tries again.
    return g_defaultContext ? g_defaultReferences++ : kNoContext;
}

int DevAlgUninit() {
    if (g_defaultReferences == 0) return kNoDefaultContext;
    if (--g_defaultReferences == 0) {
        destroyAlgContext(g_defaultContext);
        // contextOrDefault hands this pointer out, so it must not outlive the object.
        g_defaultContext = nullptr;
    }
    return g_defaultReferences == 1 ? 0 : g_defaultReferences;
}

AlgContext* contextOrDefault(AlgContext* context) { return context ? context : g_defaultContext; }

int setSecurityLevel(int level, AlgContext& context) {
    if (level < 0 || level > 2) return kBadArgument;
    context.match.securityLevel = level;
    context.match.useDevWeight = level <= 1;
    context.match.useOrtMap = level == 0;
    calibrateScore(context);
    return kOk;
}

int setSizeMode(int mode, AlgContext& context) {
    if (mode != kNormalSizeMode && mode != kSmallTemplateSizeMode) return kBadArgument;
    MatchParams& match = context.match;
    match.sizeMode = mode;
    match.probePairBudget = mode == kNormalSizeMode ? 700 : 150;
    // Gives 700 and 1400 pairs in the normal mode, 150 and 300 in the other.
    match.galleryPairBudget = 2 * match.probePairBudget;
    match.twoWayLow = 20;
    match.twoWayHigh = 500;
    calibrateScore(context);
    return kOk;
}

}  // namespace primary
