#pragma once

#include <cstddef>

#include <malloc.h>

namespace platform {

/// How many bytes a block from `malloc` takes up.
inline size_t mallocBlockSize(void* block) {
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

}  // namespace platform
