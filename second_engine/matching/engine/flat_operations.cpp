#include "second_engine/matching/engine/flat_operations.h"

#include <cstring>
#include <new>

#include "image_library/logic_error.h"
#include "second_engine/extraction/formats/tpl_c1.h"
#include "second_engine/matching/engine/session.h"
#include "second_engine/matching/matcher/match_result.h"

namespace tevKNL {
namespace {

constexpr uint32_t kLargeImageSide = 800;

auto sizedSession(uint32_t width, uint32_t height) {
    return [=] { return createTevSession(width, height); };
}

/// Returns the result of `work` on the engine of the session that `open` gives.
template <class Open, class Work>
int32_t inSession(Open open, Work work) {
    try {
        TevSession* session = open();
        return session != nullptr ? work(*session->engine) : kTevNoSession;
    } catch (const std::bad_alloc&) {
        releaseTevSession();
        return kTevNoSession;
    }
}

int32_t finishExtraction(int32_t engineCode) {
    return engineCode == imgStd::kOk ? TevReleaseThread() : kTevExtractionFailed;
}

int32_t finishAnsiExtraction(int32_t engineCode) {
    static_assert(imgStd::kNoImage == kTevOk);
    const bool passesThrough = engineCode != imgStd::kOk && engineCode != imgStd::kNoImage;
    return passesThrough ? engineCode : finishExtraction(engineCode);
}

/// Which of the engine's comparisons to use, and between which of its scores the other order is tried too.
struct MatchRule {
    int32_t (CTevEngine::*match)(const uint8_t*, const uint8_t*, float*);
    float undecidedFrom;
    float undecidedTo;
};

float engineScore(CTevEngine& engine, const MatchRule& rule, const uint8_t* a, const uint8_t* b) {
    try {
        float score = 0;
        (engine.*rule.match)(a, b, &score);
        return score;
    } catch (const std::range_error&) {
        return 0;  // the one kind of damaged template for which the engine has no code
    }
}

template <class Open>
int32_t matchInSession(Open open, const MatchRule& rule, const uint8_t* first, const uint8_t* second,
                       float* score) {
    *score = 0;
    return inSession(open, [&](CTevEngine& engine) {
        float best = engineScore(engine, rule, first, second);
        if (best >= rule.undecidedFrom && best <= rule.undecidedTo) {
            best = std::max(best, engineScore(engine, rule, second, first));
        }
        if (best > kMaxScore - 1) best += 1;  // so that the top score is a full 1
        *score = best / (kMaxScore + 1);
        return TevReleaseThread();
    });
}

template <class Open>
int32_t rateInSession(Open open, ImageRows image, uint8_t* quality) {
    *quality = 0;
    return inSession(open, [&](CTevEngine& engine) {
        engine.GetQuality(image, quality, 0, nullptr);
        return kTevOk;
    });
}

int32_t writeFeaturelessTpl(TplStatus status, uint8_t dataType, uint8_t fingerPosition, uint8_t* out) {
    TplC1 tpl;
    tpl.header.status = status;
    tpl.header.dataType = dataType;
    tpl.header.fingerPosition = fingerPosition;
    sealAndWrite(bytesOf(tpl), {out, kTplCSize});
    return kTevOk;
}

}  // namespace

int32_t TevExtract(int32_t /*unused*/, uint8_t fingerPosition, ImageRows image, uint8_t* out) {
    return inSession(getStandardTevSession, [&](CTevEngine& engine) {
        return finishExtraction(engine.Extract(image, out, nullptr, fingerPosition, nullptr));
    });
}

int32_t TevExtractIso(int32_t /*unused*/, uint8_t fingerPosition, uint32_t width, uint32_t height,
                      ImageRows image, uint8_t* out) {
    return inSession(sizedSession(width, height), [&](CTevEngine& engine) {
        return finishExtraction(
            engine.ExtractIso(image, out, nullptr, fingerPosition, nullptr, width, height));
    });
}

int32_t TevExtractAnsi(int32_t quality, uint32_t fingerPosition, ImageRows image, uint8_t* out,
                       uint32_t impression, uint32_t width, uint32_t height) {
    return inSession(sizedSession(width, height), [&](CTevEngine& engine) {
        return finishAnsiExtraction(engine.ExtractAnsi(image, out, nullptr, fingerPosition, nullptr,
                                                       lowByte(quality), lowByte(impression), width, height));
    });
}

int32_t TevExtractAnsiFromEnh(int32_t quality, uint32_t fingerPosition, ImageRows image, uint8_t* out,
                              uint32_t impression, uint32_t width, uint32_t height, ImageRows enhanced,
                              ImageRows orientation) {
    return inSession(sizedSession(width, height), [&](CTevEngine& engine) {
        return finishAnsiExtraction(engine.ExtractAnsiFromEnh(image, enhanced, orientation, out, nullptr,
                                                              fingerPosition, nullptr, lowByte(quality),
                                                              lowByte(impression), width, height));
    });
}

int32_t TevExtractAnsiSimple(int32_t /*unused*/, uint32_t fingerPosition, uint32_t width, uint32_t height,
                             ImageRows image, uint8_t* out) {
    return TevExtractAnsi(0, fingerPosition, image, out, 0, width, height);
}

int32_t TevMatch(const uint8_t* first, const uint8_t* second, float* score) {
    return matchInSession(getTevSession, {&CTevEngine::Match, 3000, 6500}, first, second, score);
}

int32_t TevMatchAnsi(const uint8_t* first, const uint8_t* second, float* score) {
    return matchInSession(sizedSession(kLargeImageSide, kLargeImageSide),
                          {&CTevEngine::MatchAnsi, 3000, 6500}, first, second, score);
}

int32_t TevMatchCompact(const uint8_t* first, const uint8_t* second, float* score) {
    return matchInSession(getTevSession, {&CTevEngine::MatchCompact, 0, 8000}, first, second, score);
}

int32_t TevMatchLarge(const uint8_t* first, const uint8_t* second, float* score) {
    const int32_t result = matchInSession(sizedSession(kLargeImageSide, kLargeImageSide),
                                          {&CTevEngine::Match, 0, 6500}, first, second, score);
    return result == kTevNoSession ? 0 : result;
}

int32_t TevMatchPercent(const uint8_t* first, const uint8_t* second, int32_t /*unused*/, int32_t* percent) {
    float score = 0;
    const int32_t result = TevMatchLarge(first, second, &score);
    *percent = static_cast<int32_t>(score * 100);
    return result;
}

int32_t TevExtractMatch(ImageRows image, const uint8_t* tpl, float* score) {
    constexpr uint8_t kUnknownFinger = 11;
    *score = 0;
    std::array<uint8_t, kTplCSize> extracted{};
    if (TevExtract(0, kUnknownFinger, image, extracted.data()) != kTevOk) {
        releaseTevSession();
        return kTevNoSession;
    }
    return TevMatch(extracted.data(), tpl, score);
}

int32_t TevGetQuality(ImageRows image, uint8_t* quality) {
    return rateInSession(getStandardTevSession, image, quality);
}

int32_t TevGetQualitySized(ImageRows image, uint8_t* quality, uint32_t width, uint32_t height) {
    return rateInSession(sizedSession(width, height), image, quality);
}

int32_t TevMakeEmptyTpl(uint8_t dataType, uint8_t fingerPosition, uint8_t* out) {
    return writeFeaturelessTpl(TplStatus::kEmpty, dataType, fingerPosition, out);
}

int32_t TevMakeStatusTpl(uint8_t fingerPosition, uint8_t* out) {
    return writeFeaturelessTpl(TplStatus::kInitialised, 0, fingerPosition, out);
}

int32_t TevGetVersion(uint32_t* out) {
    std::memcpy(out, "0703", sizeof *out);
    return kTevOk;
}

int32_t TevReleaseThread() {
    releaseTevSession();
    return kTevOk;
}

int32_t TevReserved1() { return 0; }
int32_t TevReserved2() { return 0; }
int32_t TevReserved3() { return 0; }
int32_t TevReserved4() { return 1; }
int32_t TevReserved5() { return 1; }

}  // namespace tevKNL
