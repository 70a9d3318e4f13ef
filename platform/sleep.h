#pragma once

#include <cstdint>

namespace platform {

/// Suspends the calling thread for at least this long.
void sleep(uint32_t milliseconds);

}  // namespace platform
