#include "platform/device_io.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

DWORD requestSize(common::ByteSpan buffer) {
    return static_cast<DWORD>(std::min<size_t>(buffer.size(), std::numeric_limits<DWORD>::max()));
}

}  // namespace

IoResult OverlappedIo::control(HANDLE device, DWORD code, common::ByteSpan input,
                               common::MutableByteSpan output) {
    m_overlapped = {};
    m_overlapped.hEvent = m_event.handle();

    DWORD transferred = 0;
    BOOL succeeded = DeviceIoControl(device, code, const_cast<uint8_t*>(input.data()), requestSize(input),
                                     output.data(), requestSize(output), &transferred, &m_overlapped);
    if (succeeded == FALSE && GetLastError() == ERROR_IO_PENDING) {
        succeeded = GetOverlappedResult(device, &m_overlapped, &transferred, TRUE);
    }
    // After a success the last error is stale: ERROR_IO_PENDING, or whatever some earlier call left.
    return {succeeded != FALSE ? DWORD{ERROR_SUCCESS} : GetLastError(), transferred};
}

}  // namespace platform
