#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace common {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

/// Whether `bytes` begin with the letters of `magic`. Nothing is read beyond the first difference.
constexpr bool startsWith(ByteSpan bytes, std::string_view magic) {
    for (size_t i = 0; i < magic.size(); ++i) {
        if (i == bytes.size() || bytes[i] != static_cast<uint8_t>(magic[i])) return false;
    }
    return true;
}

}  // namespace common
