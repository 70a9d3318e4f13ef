/*
 * Creates, finds and deletes the engine session of each thread. One process-wide slot holds a
 * thread-local index, and under it each thread stores a pointer to its own session, so sessions
 * need no lock and only the index is shared. startSession is the one way to a new session: it
 * secures the index, drops the old session, applies a preset and stores the result.
 */
#include "second_engine/matching/engine/session.h"

namespace tevKNL {
namespace {

bool applyPreset(CTevEngine& engine, TevArgs& args, uint32_t width, uint32_t height, uint32_t dpi) {
    // Read first, so that arguments not set below keep the engine's current values.
    engine.GetArgs(&args);
    args.extract.featureFormat = kFormatC1;
    args.extract.dataType = 2;
    args.extract.imageWidth = width;
    args.extract.imageHeight = height;
    args.extract.xResolution = dpi;
    args.extract.yResolution = dpi;
    args.extract.maxMinuNum = 120;
    args.enroll = {.sampleNumber = 3, .enrollThreshold = 3};
    args.match.maxRotation = 360;
    // Multiplied before dividing, to lose less to truncation: 256 gives 192 and 360 gives 270.
    args.match.maxXTranslation = width * 3 / 4;
    args.match.maxYTranslation = height * 3 / 4;
    args.match.matchMaxMinuNum = 120;
    engine.ApplyArgs(&args);
    return true;
}

/// Replaces the thread's session with a new one that `configure` has set up.
template <class Configure>
TevSession* startSession(Configure configure) {
    if (!theTevTlsSlot().Alloc()) return nullptr;
    // Must come before the new session is stored, as setSession would overwrite the old pointer
    // and leak it.
    releaseTevSession();
    auto session = std::make_unique<TevSession>();
    // If this throws, the unique_ptr deletes the new session; the slot has not seen it yet.
    configure(*session);
    return theTevTlsSlot().setSession(session.get()) ? session.release() : nullptr;
}

TevSession* startStandardSession() {
    return startSession(
        [](TevSession& session) { applyPreset256x360(session.engine.get(), &session.preset); });
}

}  // namespace

bool applyPreset256x360(CTevEngine* engine, TevArgs* out) {
    return applyPreset(*engine, *out, 256, 360, 500);
}

bool applyPresetSized(CTevEngine* engine, TevArgs* out, uint32_t width, uint32_t height) {
    return applyPreset(*engine, *out, width, height, 1000);
}

void deleteTevEngine(CTevEngine* engine) { delete engine; }

TevSession::TevSession() : engine{new CTevEngine} {}

bool TevTlsSlot::Alloc() {
    uint32_t none = platform::kNoTlsIndex;
    if (m_index != none) return true;
    const uint32_t index = platform::tlsAlloc();
    // Of several threads that get here, the first one's index stands and the others give theirs back.
    if (index != none && !m_index.compare_exchange_strong(none, index)) platform::tlsFree(index);
    // Loaded again because another thread may have set an index even though tlsAlloc failed here.
    return m_index != platform::kNoTlsIndex;
}

void TevTlsSlot::Free() {
    // The exchange hands the index to one caller only, so it cannot be freed twice.
    const uint32_t index = m_index.exchange(platform::kNoTlsIndex);
    if (index != platform::kNoTlsIndex) platform::tlsFree(index);
}

TevSession* TevTlsSlot::session() const {
    // Loaded once, so that the index tested is the one used.
    const uint32_t index = m_index;
    return index == platform::kNoTlsIndex ? nullptr : static_cast<TevSession*>(platform::tlsGetValue(index));
}

bool TevTlsSlot::setSession(TevSession* session) { return platform::tlsSetValue(m_index, session); }

TevTlsSlot& theTevTlsSlot() {
    static TevTlsSlot slot;
    return slot;
}

TevSession* getTevSession() {
    TevSession* session = theTevTlsSlot().session();
    return session != nullptr ? session : startStandardSession();
}

TevSession* getStandardTevSession() {
    TevSession* session = theTevTlsSlot().session();
    return session != nullptr && !session->isSized ? session : startStandardSession();
}

TevSession* createTevSession(uint32_t width, uint32_t height) {
    return startSession([&](TevSession& session) {
        // Keeps getStandardTevSession from reusing this session.
        session.isSized = true;
        applyPresetSized(session.engine.get(), &session.preset, width, height);
    });
}

void releaseTevSession() {
    const std::unique_ptr<TevSession> session{theTevTlsSlot().session()};
    // Skipped without a session, since there may be no index to set. The session itself is deleted
    // at the end of the scope, once the slot no longer points to it.
    if (session) theTevTlsSlot().setSession(nullptr);
}

}  // namespace tevKNL
