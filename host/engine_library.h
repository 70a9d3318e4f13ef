#pragma once

#include <memory>

#include "platform/winbio.h"

namespace host {

/// The engine adapter, loaded at run time from beside the program, the way the service loads it. Its device
/// calls go to the platform::SimulatedDevice behind the sensor handle.
///
/// When the last one is gone the library is unloaded, and so forgets its sensor mode.
class EngineLibrary {
public:
    /// Throws std::runtime_error when the library cannot be loaded or is no engine adapter.
    EngineLibrary();

    [[nodiscard]] const WINBIO_ENGINE_INTERFACE& slots() const { return *m_slots; }
    [[nodiscard]] WbioQueryEngineInterfaceFn* entryPoint() const;

private:
    std::unique_ptr<void, void (*)(void*)> m_module;
    const WINBIO_ENGINE_INTERFACE* m_slots = nullptr;
};

}  // namespace host
