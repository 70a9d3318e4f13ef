#pragma once

#include "common/bytes.h"
#include "platform/event.h"
#include "platform/win32.h"

namespace platform {

/// How a device request ended.
struct IoResult {
    DWORD error = ERROR_SUCCESS;
    DWORD transferred = 0;  ///< Bytes written to the output buffer.

    [[nodiscard]] bool ok() const { return error == ERROR_SUCCESS; }
    [[nodiscard]] bool cancelled() const {
        return error == ERROR_CANCELLED || error == ERROR_OPERATION_ABORTED;
    }
};

/// An OVERLAPPED with its event, for one request at a time. False when the event could not be made.
class OverlappedIo {
public:
    explicit operator bool() const { return static_cast<bool>(m_event); }

    /// Sends a control code to a device opened for overlapped I/O, and waits if it goes pending.
    IoResult control(HANDLE device, DWORD code, common::ByteSpan input, common::MutableByteSpan output);

private:
    Event m_event = Event::manualReset();
    OVERLAPPED m_overlapped{};
};

}  // namespace platform
