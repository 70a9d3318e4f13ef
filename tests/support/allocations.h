#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace support {

/// Watches the calling thread's use of `operator new` while it lives, and can make one allocation fail.
///
/// On Linux it also sees the shared libraries and the process heap. A Windows DLL has its own
/// `operator new`, which it does not see.
class AllocationWatch {
public:
    /// Allocation number `failAt`, counted from 0, fails.
    explicit AllocationWatch(size_t failAt = std::numeric_limits<size_t>::max());
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
    ~AllocationWatch();

    [[nodiscard]] size_t allocations() const { return m_allocations; }
    [[nodiscard]] bool hasFailed() const { return m_allocations > m_failAt; }

    /// Bytes allocated less bytes released since the watch began, and the most that this has been.
    [[nodiscard]] int64_t liveBytes() const { return m_liveBytes; }
    [[nodiscard]] int64_t peakBytes() const { return m_peakBytes; }

    /// What the program's `operator new` and `operator delete` do.
    static void* allocate(size_t size) noexcept;
    static void release(void* block) noexcept;

private:
    size_t m_failAt;
    size_t m_allocations = 0;
    int64_t m_liveBytes = 0;
    int64_t m_peakBytes = 0;
};

/// Runs `operation` with its first allocation failing, then with its second, and so on, and hands each
/// result to `check`. Returns how many allocations it makes when none fails.
template <typename Operation, typename Check>
size_t failEachAllocation(Operation operation, Check check) {
    for (size_t failAt = 0;; ++failAt) {
        bool failed = false;
        const auto result = [&] {
            const AllocationWatch watch{failAt};
            auto watched = operation();
            failed = watch.hasFailed();
            return watched;
        }();
        if (!failed) return failAt;
        check(result);
    }
}

}  // namespace support
