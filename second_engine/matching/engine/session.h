#pragma once

#include <atomic>

#include "platform/thread_slots.h"
#include "second_engine/matching/engine/engine.h"

/// Each thread's own engine, on which the flat operations run. A thread releases its session before it ends.
namespace tevKNL {

/// Both overwrite some of the engine's arguments, give the result in `out`, apply it and return true. Both
/// select 'C' version 1, 120 minutiae, any rotation, and translations of three quarters of the image.
///
/// The standard preset is for 256 x 360 pixels at 500 dpi.
bool applyPreset256x360(CTevEngine* engine, TevArgs* out);

/// The sized preset states 1000 dpi. Throws imgStd::CLogicError 20 for a side outside 100..2048: below that
/// the translation is out of range.
bool applyPresetSized(CTevEngine* engine, TevArgs* out, uint32_t width, uint32_t height);

/// Takes null too.
void deleteTevEngine(CTevEngine* engine);

struct TevSession {
    struct EngineDeleter {
        void operator()(CTevEngine* doomed) const { deleteTevEngine(doomed); }
    };

    /// Not an aggregate: a compiler may then lose the engine when its context cannot be allocated.
    TevSession();

    std::unique_ptr<CTevEngine, EngineDeleter> engine;
    TevArgs preset;  ///< as it was given to the engine
    bool isSized = false;
};

/// The index under which every thread keeps its session.
class TevTlsSlot {
public:
    ~TevTlsSlot() { Free(); }

    /// Makes sure that there is an index; false when the system has none left. Threads may race to do so.
    bool Alloc();

    /// Gives the index back, or only forgets it. Neither releases a session.
    void Free();
    void Clear() { m_index = platform::kNoTlsIndex; }

    /// The calling thread's; null also while there is no index.
    [[nodiscard]] TevSession* session() const;

    /// Sets the calling thread's, once there is an index; false when the system refuses. The one that it
    /// had is not released.
    bool setSession(TevSession* session);

private:
    std::atomic<uint32_t> m_index = platform::kNoTlsIndex;
};

/// The process's one slot, made on first use.
TevTlsSlot& theTevTlsSlot();

// These three give the calling thread's session, or null when the system has no slot for it.

/// The one that it has, of whichever preset, or a new one with the standard preset.
TevSession* getTevSession();

/// The one that it has if that has the standard preset, or a new one that does.
TevSession* getStandardTevSession();

/// A new one with the sized preset. When that is rejected, the thread is left without a session.
TevSession* createTevSession(uint32_t width, uint32_t height);

/// Deletes the calling thread's session, if it has one.
void releaseTevSession();

}  // namespace tevKNL
