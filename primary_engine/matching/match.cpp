/*
 * Compares templates either in one call or against a first template that is loaded once and kept.
 * Both ways decode and prepare the first template in the workspace and then score the second
 * against it. While galleryLoaded is set, that workspace belongs to the loaded template, so
 * DevAlgMatch and a second load are refused. DevAlgMatchGallery can then be called repeatedly
 * until DevAlgUnloadGallery clears the flag.
 */
#include "primary_engine/matching/match.h"

#include <new>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/matching/pair_table/match_workspace.h"
#include "primary_engine/matching/pair_table/minu_match.h"

namespace primary {
namespace {

using common::ByteSpan;

/// Returns false when the size of `result` is not a known one.
bool clearResult(MatchResult* result) {
    // The result is optional. If given, its `size` must be set by the caller beforehand, as it
    // tells which kind of result this is.
    if (!result) return true;
    PairList* pairs = pairsOf(result);
    if (!pairs && result->size != sizeof(MatchResult)) return false;
    *result = {.size = result->size};
    // Only the count is reset; the old entries stay but no longer count.
    if (pairs) pairs->pairCount = 0;
    return true;
}

/// Decodes and prepares the first template. Returns kOk or an error.
int loadFirst(ByteSpan tpl, const MatchParams& params) try {
    MatchWorkspace& workspace = *params.workspace;
    if (decodeCompactTpl(tpl, workspace.first.features) < 0) return kInvalidTemplate;
    prepareProbeArea(params, workspace.first, workspace.pairScratch);
    workspace.acceptedRotations = acceptedRotations(params.rotationWindow);
    return kOk;
} catch (const std::bad_alloc&) {
    return kNoWorkspace;
}

/// Compares `tpl` with the first template, which stays as it is. Returns the score or an error.
int scoreSecond(ByteSpan tpl, MatchResult* result, MatchResult* reverseResult,
                const MatchParams& params) try {
    MatchWorkspace& workspace = *params.workspace;
    if (decodeCompactTpl(tpl, workspace.second.features) < 0) return kInvalidTemplate;
    int score =
        matchPass(workspace.first, workspace.second.features, params.galleryThreshold, result, params);

    // The matcher is not symmetric. Only a score that is in doubt is worth the time of a second opinion.
    if (score >= params.twoWayLow && score <= params.twoWayHigh) {
        // The second template now acts as the probe and needs the same preparation as the first.
        prepareProbeArea(params, workspace.second, workspace.pairScratch);
        score += matchPass(workspace.second, workspace.first.features, params.galleryThreshold, reverseResult,
                           params);
        // Scores of 40 and 51 give 45, rounded down.
        score /= 2;
    }
    // Replaces what a single pass may have left with the score that is returned.
    if (result) result->score = score;
    return score;
} catch (const std::bad_alloc&) {
    return kNoWorkspace;
}

}  // namespace

int DevAlgMatch(ByteSpan probe, ByteSpan gallery, MatchResult* result, AlgContext& context) {
    MatchParams& params = context.match;
    // Loading the probe would overwrite the gallery.
    if (params.galleryLoaded) return kWrongGalleryState;
    if (!probe.data() || !gallery.data()) return kNullTemplate;
    if (!provideWorkspace(params)) return kNoWorkspace;
    if (!clearResult(result)) return kBadArgument;

    if (const int code = loadFirst(probe, params); code != kOk) return code;
    // The same result goes to both passes here, whereas DevAlgMatchGallery gives the reverse pass
    // none.
    const int score = scoreSecond(gallery, result, result, params);
    // Success says nothing about the score, which reaches the caller only through `result`.
    return score < 0 ? score : kMatchCompleted;
}

int DevAlgMatch(const uint8_t* probe, const uint8_t* gallery, MatchResult* result, AlgContext& context) {
    return DevAlgMatch(compactTplExtent(probe), compactTplExtent(gallery), result, context);
}

int DevAlgLoadGallery(const uint8_t* tpl, AlgContext* context) {
    context = contextOrDefault(context);
    if (!context) return kNoDefaultContext;
    MatchParams& params = context->match;
    if (params.galleryLoaded) return kWrongGalleryState;
    if (!tpl) return kNullTemplate;
    if (!provideWorkspace(params)) return kNoWorkspace;

    const int code = loadFirst(compactTplExtent(tpl), params);
    // After a failed load the flag stays clear, so loading can be tried again.
    params.galleryLoaded = code == kOk;
    return code;
}

int DevAlgMatchGallery(const uint8_t* tpl, MatchResult* result, AlgContext* context) {
    context = contextOrDefault(context);
    if (!context) return kNoDefaultContext;
    const MatchParams& params = context->match;
    // A loaded gallery also implies that the workspace exists, so it is not requested again.
    if (!params.galleryLoaded) return kWrongGalleryState;
    if (!tpl) return kNullTemplate;
    if (!clearResult(result)) return kBadArgument;

    const int score = scoreSecond(compactTplExtent(tpl), result, nullptr, params);
    if (score < 0) return score;
    // A score equal to the threshold is not a match.
    return score > params.galleryThreshold ? kOk : kNoMatch;
}

int DevAlgUnloadGallery(AlgContext* context) {
    context = contextOrDefault(context);
    if (!context) return kNoDefaultContext;
    if (!context->match.galleryLoaded) return kWrongGalleryState;
    // Only the flag changes; the workspace is kept for later calls.
    context->match.galleryLoaded = false;
    return kOk;
}

}  // namespace primary
