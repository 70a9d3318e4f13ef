#pragma once

#include "platform/win32.h"

namespace platform {

/// Owns an event of the system. False when the system could not make one.
class Event {
public:
    /// Starts unsignalled, and stays signalled until it is reset.
    static Event manualReset() { return Event{CreateEventW(nullptr, TRUE, FALSE, nullptr)}; }

    /// Starts signalled, and lets one waiter pass for each signal.
    static Event autoResetSignalled() { return Event{CreateEventW(nullptr, FALSE, TRUE, nullptr)}; }

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (m_handle != nullptr) CloseHandle(m_handle);
    }

    explicit operator bool() const { return m_handle != nullptr; }
    [[nodiscard]] HANDLE handle() const { return m_handle; }

    void signal() const { SetEvent(m_handle); }

    /// False when the time ran out first.
    bool wait(DWORD milliseconds = INFINITE) const {
        return WaitForSingleObject(m_handle, milliseconds) == WAIT_OBJECT_0;
    }

private:
    explicit Event(HANDLE handle) : m_handle{handle} {}

    HANDLE m_handle;
};

}  // namespace platform
