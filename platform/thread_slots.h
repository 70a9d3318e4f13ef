#pragma once

#include <cstdint>

/// Thread-local slots: under one index every thread keeps a pointer of its own, null until it sets one.
namespace platform {

constexpr uint32_t kNoTlsIndex = 0xFFFFFFFF;

/// A new index, or kNoTlsIndex when the system has none left.
uint32_t tlsAlloc();

/// Gives the index back. What the threads' pointers point to is not released.
void tlsFree(uint32_t index);

void* tlsGetValue(uint32_t index);
bool tlsSetValue(uint32_t index, void* value);

}  // namespace platform
