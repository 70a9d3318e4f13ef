/*
 * Replaces the program's global `operator new` and `operator delete` so that the forms defined
 * here go through one allocate and release pair built on malloc and free. A thread-local pointer,
 * set when a watch is constructed and cleared when it is destroyed, tells that pair which counters
 * to update. Without a watch, the pair just allocates and frees.
 */
#include "tests/support/allocations.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/block_size.h"

namespace support {
namespace {

thread_local AllocationWatch* t_watch = nullptr;

}  // namespace

// A thread can use one watch at a time: a second would take over the pointer, and the end of
// either clears it.
AllocationWatch::AllocationWatch(size_t failAt) : m_failAt{failAt} { t_watch = this; }

AllocationWatch::~AllocationWatch() { t_watch = nullptr; }

void* AllocationWatch::allocate(size_t size) noexcept {
    AllocationWatch* watch = t_watch;
    // The old count is compared, so `failAt` 0 fails the first request. The failed request is
    // counted too, which is what turns `hasFailed` true.
    if (watch != nullptr && watch->m_allocations++ == watch->m_failAt) return nullptr;
    // malloc(0) may return null, which the callers would take for a failure.
    void* block = std::malloc(std::max<size_t>(size, 1));
    if (watch != nullptr && block != nullptr) {
        watch->m_liveBytes += static_cast<int64_t>(platform::mallocBlockSize(block));
        watch->m_peakBytes = std::max(watch->m_peakBytes, watch->m_liveBytes);
    }
    return block;
}

void AllocationWatch::release(void* block) noexcept {
    if (t_watch != nullptr && block != nullptr) {
        // Must precede the free, since it measures the block. Releasing a block older than the
        // watch can take the total below zero, hence the signed type.
        t_watch->m_liveBytes -= static_cast<int64_t>(platform::mallocBlockSize(block));
    }
    std::free(block);
}

}  // namespace support

using support::AllocationWatch;

void* operator new(size_t size) {
    void* block = AllocationWatch::allocate(size);
    if (block == nullptr) throw std::bad_alloc{};
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocationWatch::allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocationWatch::allocate(size); }

void operator delete(void* block) noexcept { AllocationWatch::release(block); }
void operator delete[](void* block) noexcept { AllocationWatch::release(block); }
void operator delete(void* block, size_t) noexcept { AllocationWatch::release(block); }
void operator delete[](void* block, size_t) noexcept { AllocationWatch::release(block); }
