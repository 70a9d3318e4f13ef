#include "host/engine_library.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/simulated_device.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace host {
namespace {

#ifdef _WIN32

template <typename Target>
Target* atOffset(HMODULE module, ULONG_PTR offset) {
    return reinterpret_cast<Target*>(reinterpret_cast<char*>(module) + offset);
}

/// Where the module keeps the address of the function that it imports as `name`.
ULONGLONG& importEntry(HMODULE module, const std::string& name) {
    const auto* headers = atOffset<IMAGE_NT_HEADERS>(module, atOffset<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* dll = atOffset<IMAGE_IMPORT_DESCRIPTOR>(module, imports); dll->Name != 0; ++dll) {
        const auto* wanted = atOffset<IMAGE_THUNK_DATA>(module, dll->OriginalFirstThunk);
        auto* bound = atOffset<IMAGE_THUNK_DATA>(module, dll->FirstThunk);
        for (; wanted->u1.AddressOfData != 0; ++wanted, ++bound) {
            if (IMAGE_SNAP_BY_ORDINAL(wanted->u1.Ordinal)) continue;
            const ULONG_PTR nameOffset = wanted->u1.AddressOfData + offsetof(IMAGE_IMPORT_BY_NAME, Name);
            if (name == atOffset<char>(module, nameOffset)) return bound->u1.Function;
        }
    }
    throw std::runtime_error{"the engine adapter does not import " + name};
}

template <typename Function>
void replaceImport(HMODULE module, const std::string& name, Function* replacement) {
    ULONGLONG& entry = importEntry(module, name);
    DWORD protection = 0;
    if (VirtualProtect(&entry, sizeof entry, PAGE_READWRITE, &protection) == FALSE) {
        throw std::runtime_error{"the engine adapter's import of " + name + " cannot be replaced"};
    }
    entry = reinterpret_cast<ULONGLONG>(replacement);
    VirtualProtect(&entry, sizeof entry, protection, &protection);
}

/// There is no driver to open, so the loaded DLL's two device imports are answered by this program. The file
/// itself is the one that ships.
void* loadModule() {
    const HMODULE module = LoadLibraryExW(L"QvxEngineAdapter.dll", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) {
        throw std::runtime_error{"QvxEngineAdapter.dll cannot be loaded: error " +
                                 std::to_string(GetLastError())};
    }
    replaceImport(module, "DeviceIoControl", platform::simulatedDeviceIoControl);
    replaceImport(module, "GetOverlappedResult", platform::simulatedGetOverlappedResult);
    return module;
}

void unloadModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

void* findExport(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

#else

void* loadModule() {
    const auto file =
        std::filesystem::read_symlink("/proc/self/exe").replace_filename("libQvxEngineAdapter.so");
    void* module = dlopen(file.c_str(), RTLD_NOW);
    if (module == nullptr) throw std::runtime_error{dlerror()};
    return module;
}

void unloadModule(void* module) { dlclose(module); }

void* findExport(void* module, const char* name) { return dlsym(module, name); }

#endif

}  // namespace

EngineLibrary::EngineLibrary() : m_module{loadModule(), unloadModule} {
    if (entryPoint() == nullptr || FAILED(entryPoint()(&m_slots)) ||
        m_slots->Type != WINBIO_ADAPTER_TYPE_ENGINE) {
        throw std::runtime_error{"the library is not an engine adapter"};
    }
}

WbioQueryEngineInterfaceFn* EngineLibrary::entryPoint() const {
    return reinterpret_cast<WbioQueryEngineInterfaceFn*>(
        findExport(m_module.get(), "WbioQueryEngineInterface"));
}

}  // namespace host
