#pragma once

#include <memory>

#include "common/bytes.h"

namespace platform {

/// `size` zero bytes from the process heap, or null.
void* heapAlloc(size_t size);

/// Takes null too.
void heapFree(void* block);

/// Owns zero-filled bytes of the process heap. False, and of size 0, when it has none.
class HeapBlock {
public:
    HeapBlock() = default;
    explicit HeapBlock(size_t size) : m_bytes{static_cast<uint8_t*>(heapAlloc(size))}, m_size{size} {}

    explicit operator bool() const { return m_bytes != nullptr; }
    [[nodiscard]] size_t size() const { return m_bytes ? m_size : 0; }
    [[nodiscard]] common::MutableByteSpan bytes() const { return {m_bytes.get(), size()}; }

    /// Hands the bytes to someone who will call HeapFree.
    [[nodiscard]] void* release() { return m_bytes.release(); }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { heapFree(bytes); }
    };

    std::unique_ptr<uint8_t, Free> m_bytes;
    size_t m_size = 0;
};

/// Base of a class whose objects live on the process heap. `new` gives null when that is exhausted.
struct OnProcessHeap {
    static void* operator new(size_t size) noexcept { return heapAlloc(size); }
    static void operator delete(void* block) { heapFree(block); }
};

}  // namespace platform
