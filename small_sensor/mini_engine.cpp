#include "small_sensor/mini_engine.h"

#include <new>

#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/main_extractor.h"
#include "primary_engine/matching/match.h"
#include "small_sensor/mini_tpl.h"

namespace mini {
namespace {

using namespace primary;

/// A template of fewer minutiae cannot even match itself: the one pair that it holds stays below a match.
constexpr int kLeastMinutiae = 3;

/// A small touch holds few minutiae, and these settings make the most of them. Pairs are taken from 10
/// pixels on, where the default begins at 50; short pairs agree between strangers far more often than long
/// ones, so each pair must also agree in its minutiae's deviations and the prints in their orientation maps.
/// The template has room for both.
void setForFewMinutiae(AlgContext& context) {
    setSizeMode(kSmallTemplateSizeMode, context);
    setSecurityLevel(0, context);
    context.match.pairDistMin = 10;
    context.extract.tplQualityBytes = true;
    context.extract.tplOrtMap = true;
}

}  // namespace

MiniEngine* MiniEngine::create() {
    AlgContextPtr context{createAlgContext()};
    if (!context) return nullptr;
    setForFewMinutiae(*context);
    return new (std::nothrow) MiniEngine{std::move(context)};
}

int MiniEngine::extract(const uint8_t* image, int32_t width, int32_t height, uint8_t* tpl, int32_t& length) {
    const auto isSide = [](int32_t side) { return side >= kMinExtractSide && side <= kMaxExtractSide; };
    if (!isSide(width) || !isSide(height)) return kBadImageSize;
    try {
        RowImage rows = RowImage::copyOf(image, width, height);
        FtrSet features;
        if (extractFtrSet(rows, features, m_context->extract) == 0) return kExtractionFailed;

        const int written = encodeMiniTpl(features, m_context->extract, {tpl, kQvxMiniMaxTplSize});
        if (written < 0) return kBadImageSize;
        if (compactTplCount(miniTplPayload(tpl).data()) < kLeastMinutiae) return kTooFewFeatures;
        length = written;
        return kOk;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

int MiniEngine::match(const uint8_t* first, const uint8_t* second) {
    const common::ByteSpan a = miniTplPayload(first);
    const common::ByteSpan b = miniTplPayload(second);
    if (a.empty() || b.empty()) return kInvalidTemplate;
    MatchResult result;
    const int code = DevAlgMatch(a, b, &result, *m_context);
    if (code == kMatchCompleted) return result.score;
    return code == kNoWorkspace ? kOutOfMemory : kInvalidTemplate;
}

}  // namespace mini
