#pragma once

#include <optional>

#include "common/bytes.h"
#include "platform/device_io.h"
#include "platform/win32.h"

namespace platform {

/// One control request as its driver sees it. The buffers stay valid until the request is answered.
struct DeviceRequest {
    DWORD code;
    common::ByteSpan input;
    common::MutableByteSpan output;
    OVERLAPPED* overlapped;

    /// Answers a request that was left pending. Any thread may do so, once.
    void complete(IoResult result) const;
};

/// A device played by the program itself. It is what a device handle means on Linux; on Windows it answers
/// a module whose two device imports were pointed at the functions below.
class SimulatedDevice {
public:
    virtual ~SimulatedDevice() = default;

    HANDLE handle() { return this; }

    /// Answers at once, or returns nothing and calls DeviceRequest::complete later.
    virtual std::optional<IoResult> control(const DeviceRequest& request) = 0;
};

/// DeviceIoControl and GetOverlappedResult for the handle of a SimulatedDevice, opened for overlapped I/O.
BOOL simulatedDeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputSize, void* output,
                              DWORD outputSize, DWORD* transferred, OVERLAPPED* overlapped);
BOOL simulatedGetOverlappedResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);

}  // namespace platform
