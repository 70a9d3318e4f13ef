/*
 * Wraps the engine's methods as calls on a per-thread session. inSession obtains the session from
 * an opener, runs a lambda on its engine and reports a lack of memory as a missing session. The
 * openers differ: getTevSession takes whatever session is there, getStandardTevSession insists on
 * the standard preset, and sizedSession starts another each time. Comparisons pass through
 * matchInSession, which may try both orders, and their engine scores are then scaled to 0..1 or to
 * percent. Many lambdas end the session themselves, after which the engine reference they were
 * given is dead.
 */
#include "second_engine/matching/engine/flat_operations.h"

#include <cstring>
#include <new>

#include "image_library/logic_error.h"
#include "second_engine/extraction/formats/tpl_c1.h"
#include "second_engine/matching/engine/flat_scores.h"
#include "second_engine/matching/engine/session.h"

namespace tevKNL {
namespace {

// Comparisons read no image, so this side serves only to set the session's translation limits: 800
// * 3 / 4 = 600 pixels each way.
constexpr uint32_t kLargeImageSide = 800;

// Gives a closure, not a session, so that the creation runs inside the try block of inSession. The
// sizes are captured by value because the closure outlives this call.
auto sizedSession(uint32_t width, uint32_t height) {
    return [=] { return createTevSession(width, height); };
}

/// Returns the result of `work` on the engine of the session that `open` gives.
template <class Open, class Work>
int32_t inSession(Open open, Work work) {
    // Only a lack of memory becomes a code here. Other exceptions, such as the CLogicError for a
    // rejected size, go on to the caller.
    try {
        TevSession* session = open();
        // `work` may release the session and with it the engine, so nothing may touch either of
        // them after this call.
        return session != nullptr ? work(*session->engine) : kTevNoSession;
    } catch (const std::bad_alloc&) {
        // Memory may have run out in the middle of an operation, so this engine is not kept for
        // the next call.
        releaseTevSession();
        return kTevNoSession;
    }
}

/// For the extractions to standard records, which keep the session when they fail.
int32_t finishExtraction(int32_t engineCode) {
    // TevReleaseThread both ends the session and supplies kTevOk as the result.
    return engineCode == imgStd::kOk ? TevReleaseThread() : kTevExtractionFailed;
}

int32_t finishAnsiExtraction(int32_t engineCode) {
    static_assert(imgStd::kNoImage == kTevOk);
    // kOk goes on to finishExtraction and gives 1. kNoImage goes there too, fails its test and
    // gives -9. Any other code is returned unchanged, and the session is kept.
    const bool passesThrough = engineCode != imgStd::kOk && engineCode != imgStd::kNoImage;
    return passesThrough ? engineCode : finishExtraction(engineCode);
}

/// Which of the engine's comparisons to use, and between which of its scores the other order is tried too.
struct MatchRule {
    int32_t (CTevEngine::*match)(const uint8_t*, const uint8_t*, float*);
    // Both bounds are inclusive and in engine units, not 0..1: 3000 stands for a reported 0.3.
    float undecidedFrom;
    float undecidedTo;
};

float engineScore(CTevEngine& engine, const MatchRule& rule, const uint8_t* a, const uint8_t* b) {
    try {
        // The engine's code is dropped. A null input or a raised CLogicError still reads as 0,
        // because the engine's comparisons clear the score before they do anything else.
        float score = 0;
        (engine.*rule.match)(a, b, &score);
        return score;
    } catch (const std::range_error&) {
        return 0;  // the one kind of damaged template for which the engine has no code
    }
}

/// Gives the engine's score, or the better of both orders where the first is undecided; 0 where the engine
/// reports an error or the session fails.
template <class Open>
int32_t matchInSession(Open open, const MatchRule& rule, const uint8_t* first, const uint8_t* second,
                       float& best) {
    // Set first because the lambda does not run when there is no session.
    best = 0;
    return inSession(open, [&](CTevEngine& engine) {
        float score = engineScore(engine, rule, first, second);
        // With bounds 3000 and 6500, a first score of 4200 and a reverse score of 5100 give 5100.
        // A first score of 2900 stands as it is, without a second comparison.
        if (score >= rule.undecidedFrom && score <= rule.undecidedTo) {
            score = std::max(score, engineScore(engine, rule, second, first));
        }
        best = score;
        return TevReleaseThread();
    });
}

// The engine score goes through a local, so `score` is also set when there is no session:
// unitScore(0) is 0.
template <class Open>
int32_t unitMatchInSession(Open open, const MatchRule& rule, const uint8_t* first, const uint8_t* second,
                           float* score) {
    float best = 0;
    const int32_t result = matchInSession(open, rule, first, second, best);
    *score = unitScore(best);
    return result;
}

/// The comparison of TevMatchLarge and TevMatchPercent, which return 0 in place of kTevNoSession.
int32_t largeMatch(const uint8_t* first, const uint8_t* second, float& best) {
    // The lower bound of 0 makes every score up to 6500 undecided, including the 0 of an
    // unreadable input, so all of these cost two comparisons.
    const int32_t result = matchInSession(sizedSession(kLargeImageSide, kLargeImageSide),
                                          {&CTevEngine::Match, 0, 6500}, first, second, best);
    return result == kTevNoSession ? 0 : result;
}

// Leaves the session in place, so repeated ratings at the standard size share one engine, while
// each sized rating replaces it with another.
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
    // The header has to be complete by now, since sealAndWrite works on the bytes of the whole
    // template. `out` must hold kTplCSize bytes.
    sealAndWrite(bytesOf(tpl), {out, kTplCSize});
    return kTevOk;
}

}  // namespace

int32_t TevExtract(int32_t /*unused*/, uint8_t fingerPosition, ImageRows image, uint8_t* out) {
    return inSession(getStandardTevSession, [&](CTevEngine& engine) {
        const int32_t engineCode = engine.Extract(image, out, nullptr, fingerPosition, nullptr);
        // Done on failure too, unlike in finishExtraction. The code is already saved, and `engine`
        // must not be used below this line.
        releaseTevSession();
        return engineCode == imgStd::kOk ? kTevOk : kTevExtractionFailed;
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
    // What was called before can matter: a TevGetQualitySized at 400 x 400 leaves a session that
    // allows 300 pixels each way, whereas a standard one allows 192 across and 270 down. The match
    // then releases it, so the next one starts from the standard preset.
    return unitMatchInSession(getTevSession, {&CTevEngine::Match, 3000, 6500}, first, second, score);
}

int32_t TevMatchAnsi(const uint8_t* first, const uint8_t* second, float* score) {
    return unitMatchInSession(sizedSession(kLargeImageSide, kLargeImageSide),
                              {&CTevEngine::MatchAnsi, 3000, 6500}, first, second, score);
}

int32_t TevMatchCompact(const uint8_t* first, const uint8_t* second, float* score) {
    return unitMatchInSession(getTevSession, {&CTevEngine::MatchCompact, 0, 8000}, first, second, score);
}

int32_t TevMatchLarge(const uint8_t* first, const uint8_t* second, float* score) {
    float best = 0;
    const int32_t result = largeMatch(first, second, best);
    *score = unitScore(best);
    return result;
}

int32_t TevMatchPercent(const uint8_t* first, const uint8_t* second, int32_t /*unused*/, int32_t* percent) {
    float best = 0;
    const int32_t result = largeMatch(first, second, best);
    *percent = percentScore(best);
    return result;
}

int32_t TevExtractMatch(ImageRows image, const uint8_t* tpl, float* score) {
    constexpr uint8_t kUnknownFinger = 11;
    *score = 0;
    std::array<uint8_t, kTplCSize> extracted{};
    // TevExtract leaves the thread without a session, so the match below runs on a new standard
    // one, whatever the thread had before.
    if (TevExtract(0, kUnknownFinger, image, extracted.data()) != kTevOk) return kTevNoSession;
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
    // Copies four characters without a terminating zero. They lie in memory in reading order on
    // every platform, so the value as a number depends on byte order: 0x33303730 on a
    // little-endian machine.
    std::memcpy(out, "0703", sizeof *out);
    return kTevOk;
}

// Also succeeds when the thread has no session, so it may be called repeatedly.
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
