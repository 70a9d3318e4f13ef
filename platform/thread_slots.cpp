#include "platform/thread_slots.h"

#include "platform/win32.h"

namespace platform {

static_assert(kNoTlsIndex == TLS_OUT_OF_INDEXES);

uint32_t tlsAlloc() { return TlsAlloc(); }

void tlsFree(uint32_t index) { TlsFree(index); }

void* tlsGetValue(uint32_t index) { return TlsGetValue(index); }

bool tlsSetValue(uint32_t index, void* value) { return TlsSetValue(index, value) != FALSE; }

}  // namespace platform
