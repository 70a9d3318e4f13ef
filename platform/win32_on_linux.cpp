#ifndef _WIN32

#include "platform/win32_on_linux.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>

#include "platform/simulated_device.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

struct EventObject {
    bool manualReset;
    bool signalled;
    std::mutex mutex{};
    std::condition_variable changed{};
};

BOOL setSignalled(HANDLE handle, bool signalled) {
    auto& event = *static_cast<EventObject*>(handle);
    const std::lock_guard lock{event.mutex};
    event.signalled = signalled;
    event.changed.notify_all();
    return TRUE;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

HANDLE GetProcessHeap() { return nullptr; }

void* HeapAlloc(HANDLE /*heap*/, DWORD flags, SIZE_T size) {
    void* block = ::operator new(size, std::nothrow);
    if (block != nullptr && (flags & HEAP_ZERO_MEMORY) != 0) std::memset(block, 0, size);
    return block;
}

BOOL HeapFree(HANDLE /*heap*/, DWORD /*flags*/, void* block) {
    ::operator delete(block);
    return TRUE;
}

HANDLE CreateEventW(void* /*security*/, BOOL manualReset, BOOL signalled, const wchar_t* /*name*/) {
    return new (std::nothrow) EventObject{manualReset != FALSE, signalled != FALSE};
}

BOOL SetEvent(HANDLE event) { return setSignalled(event, true); }

BOOL ResetEvent(HANDLE event) { return setSignalled(event, false); }

DWORD WaitForSingleObject(HANDLE event, DWORD milliseconds) {
    auto& object = *static_cast<EventObject*>(event);
    const auto isSignalled = [&object] { return object.signalled; };
    std::unique_lock lock{object.mutex};
    if (milliseconds == INFINITE) {
        object.changed.wait(lock, isSignalled);
    } else if (!object.changed.wait_for(lock, std::chrono::milliseconds{milliseconds}, isSignalled)) {
        return WAIT_TIMEOUT;
    }
    object.signalled = object.manualReset;
    return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE event) {
    delete static_cast<EventObject*>(event);
    return TRUE;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize,
                     DWORD* transferred, OVERLAPPED* overlapped) {
    return platform::simulatedDeviceIoControl(device, code, input, inputSize, output, outputSize, transferred,
                                              overlapped);
}

BOOL GetOverlappedResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
    return platform::simulatedGetOverlappedResult(device, overlapped, transferred, wait);
}

DWORD TlsAlloc() {
    pthread_key_t key{};
    return pthread_key_create(&key, nullptr) == 0 ? key : TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index) { return pthread_key_delete(index) == 0; }

// Like the system's, these refuse an index that TlsAlloc never gave, which POSIX would leave undefined.
void* TlsGetValue(DWORD index) { return index == TLS_OUT_OF_INDEXES ? nullptr : pthread_getspecific(index); }

BOOL TlsSetValue(DWORD index, void* value) {
    return index != TLS_OUT_OF_INDEXES && pthread_setspecific(index, value) == 0;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds{milliseconds}); }

#endif
