/*
 * Holds a comparison's score in ten packed bytes, which puts the float at offset 6, off its usual
 * alignment.
 */
#pragma once

#include <array>
#include <cstdint>

namespace tevKNL {

constexpr float kMaxScore = 9999;

#pragma pack(push, 1)
struct FtrMatchResult {
    std::array<uint8_t, 6> reserved{};  ///< always zero
    float score = 0;                    ///< 0..kMaxScore

    void Clear() { *this = {}; }
};
#pragma pack(pop)

static_assert(sizeof(FtrMatchResult) == 10);

}  // namespace tevKNL
