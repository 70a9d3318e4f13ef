#include <new>
#include <type_traits>

#include "adapters/engine_adapter/engine_interface.h"
#include "adapters/engine_adapter/logger.h"

namespace {

void startLogger() noexcept {
    try {
        adapter::CPrintLogToFile& logger = adapter::CPrintLogToFile::GetInstance();
        adapter::g_pLogger = &logger;
        logger.SetPath(adapter::kEngineAdapterLogPath);
        logger.Open();
    } catch (const std::bad_alloc&) {
        // The adapter works as well without a logger.
    }
}

}  // namespace

#ifdef _WIN32
extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/, void* /*reserved*/) {
    startLogger();
    return TRUE;
}
#else
[[gnu::constructor]] static void onLoad() { startLogger(); }
#endif

/// The library's only export: hands the biometric service the table of the engine's slots.
QVX_EXPORT HRESULT WbioQueryEngineInterface(const WINBIO_ENGINE_INTERFACE** EngineInterface) {
    const adapter::CallTrace trace{"entered", "exit"};
    if (EngineInterface == nullptr) return adapter::fail(E_POINTER, "Parameter is null");
    *EngineInterface = &adapter::kEngineInterface;
    return S_OK;
}

static_assert(std::is_same_v<decltype(WbioQueryEngineInterface), WbioQueryEngineInterfaceFn>);
