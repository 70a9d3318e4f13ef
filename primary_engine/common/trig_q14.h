#pragma once

#include <array>
#include <cstdint>

namespace primary {

/// 16384 times the cosine and the sine of each direction code, truncated but for a few entries that are
/// one off. Scores depend on those entries, so neither table can be derived from the other.
extern const std::array<int16_t, 240> cosTableQ14;
extern const std::array<int16_t, 240> sinTableQ14;

}  // namespace primary
