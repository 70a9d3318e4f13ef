/*
 * Checks the platform layer: heap blocks, events, thread slots and overlapped device requests. The
 * device test plays both sides of a request: the test thread starts it and waits, while a second
 * thread completes it through the copy that `SilentDevice` kept. Results travel back through the
 * `OVERLAPPED` and the last error, as in the Windows calls.
 */
#include <algorithm>
#include <thread>

#include <gmock/gmock.h>

#include "platform/event.h"
#include "platform/process_heap.h"
#include "platform/simulated_device.h"
#include "platform/sleep.h"
#include "platform/thread_slots.h"

// On Windows these run against the system's own calls, so they show that the Linux layer behaves alike.

namespace platform {
namespace {

TEST(ProcessHeap, GivesZeroedBytesOrNone) {
    // Dirties a block and frees it at the end of the statement, so that the next one of the same
    // size may get the same memory and must still read as zero.
    std::ranges::fill(HeapBlock{300}.bytes(), 0xAB);
    HeapBlock block{300};
    EXPECT_EQ(std::ranges::count(block.bytes(), 0), 300);

    // `release` hands over ownership, so the test has to free the memory itself.
    heapFree(block.release());
    EXPECT_FALSE(block);
    EXPECT_EQ(block.size(), 0U);
}

TEST(Event, ManualResetStaysSignalledAndAutoResetLetsOneWaiterPass) {
    const Event manual = Event::manualReset();
    EXPECT_FALSE(manual.wait(0));
    manual.signal();
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));

    const Event automatic = Event::autoResetSignalled();
    EXPECT_TRUE(automatic.wait(0));
    EXPECT_FALSE(automatic.wait(1));
}

TEST(ThreadSlots, KeepOnePointerForEachThreadAndIndex) {
    const uint32_t index = tlsAlloc();
    const uint32_t otherIndex = tlsAlloc();
    ASSERT_NE(index, kNoTlsIndex);
    int mine = 0;
    ASSERT_TRUE(tlsSetValue(index, &mine));
    // Joined at once, so the other thread has stored its own pointer under the same index before
    // this thread's value is checked.
    std::jthread{[index] {
        int theirs = 0;
        EXPECT_EQ(tlsGetValue(index), nullptr);
        tlsSetValue(index, &theirs);
    }}.join();
    EXPECT_EQ(tlsGetValue(index), &mine);
    EXPECT_EQ(tlsGetValue(otherIndex), nullptr);
    tlsFree(index);
    tlsFree(otherIndex);

    // As on Windows, the index that stands for none holds nothing.
    EXPECT_FALSE(tlsSetValue(kNoTlsIndex, &mine));
    EXPECT_EQ(tlsGetValue(kNoTlsIndex), nullptr);
}

/// Leaves every request pending, for the test to answer.
struct SilentDevice : SimulatedDevice {
    DeviceRequest request{};

    std::optional<IoResult> control(const DeviceRequest& received) override {
        request = received;
        return std::nullopt;
    }
};

TEST(SimulatedDevice, APendingRequestEndsWithTheAnswerOfAnotherThread) {
    SilentDevice device;
    const Event event = Event::manualReset();
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle();

    // The second round reuses an `OVERLAPPED` and a manual-reset event that the first left
    // completed, so starting a request has to make both pending again.
    for (const IoResult answer : {IoResult{.transferred = 3}, IoResult{.error = ERROR_OPERATION_ABORTED}}) {
        DWORD transferred = 0;
        EXPECT_FALSE(
            simulatedDeviceIoControl(device.handle(), 1, nullptr, 0, nullptr, 0, &transferred, &overlapped));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_IO_PENDING});
        EXPECT_FALSE(simulatedGetOverlappedResult(device.handle(), &overlapped, &transferred, FALSE));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_IO_INCOMPLETE});

        // The pause gives the waiting call below time to block first. `request` was written before
        // this thread started, so it can be read without a lock.
        const std::jthread driver{[&] {
            sleep(5);
            device.request.complete(answer);
        }};
        // The last error is still ERROR_IO_INCOMPLETE from the poll above, and a successful call
        // need not clear it.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(simulatedGetOverlappedResult(device.handle(), &overlapped, &transferred, TRUE) != FALSE,
                  answer.ok());
        EXPECT_EQ(GetLastError(), answer.error);
        EXPECT_EQ(transferred, answer.transferred);
    }
}

// The bad handle comes back as an error in the result.
TEST(OverlappedIo, ReportsAHandleThatIsNoDevice) {
    OverlappedIo io;
    ASSERT_TRUE(io);
    EXPECT_EQ(io.control(nullptr, 1, {}, {}).error, DWORD{ERROR_INVALID_HANDLE});
}

}  // namespace
}  // namespace platform
