#include "platform/simulated_device.h"

namespace platform {
namespace {

/// Like the system, this leaves the thread's last error alone when all went well.
BOOL report(IoResult result, DWORD* transferred) {
    *transferred = result.transferred;
    if (!result.ok()) SetLastError(result.error);
    return result.ok();
}

}  // namespace

void DeviceRequest::complete(IoResult result) const {
    overlapped->Internal = result.error;
    overlapped->InternalHigh = result.transferred;
    SetEvent(overlapped->hEvent);
}

BOOL simulatedDeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputSize, void* output,
                              DWORD outputSize, DWORD* transferred, OVERLAPPED* overlapped) {
    if (device == nullptr || device == INVALID_HANDLE_VALUE) {
        return report({.error = ERROR_INVALID_HANDLE}, transferred);
    }
    ResetEvent(overlapped->hEvent);
    const DeviceRequest request{code,
                                {static_cast<const uint8_t*>(input), inputSize},
                                {static_cast<uint8_t*>(output), outputSize},
                                overlapped};
    const std::optional<IoResult> answer = static_cast<SimulatedDevice*>(device)->control(request);
    if (answer) request.complete(*answer);
    return report(answer.value_or(IoResult{.error = ERROR_IO_PENDING}), transferred);
}

BOOL simulatedGetOverlappedResult(HANDLE /*device*/, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
    if (WaitForSingleObject(overlapped->hEvent, wait != FALSE ? INFINITE : 0) != WAIT_OBJECT_0) {
        return report({.error = ERROR_IO_INCOMPLETE}, transferred);
    }
    return report({static_cast<DWORD>(overlapped->Internal), static_cast<DWORD>(overlapped->InternalHigh)},
                  transferred);
}

}  // namespace platform
