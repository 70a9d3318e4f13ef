#pragma once

#include <array>
#include <bit>
#include <initializer_list>

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// One bit for each white neighbour of a pixel inside the outermost ring of a binary print: 1 for the one
/// above it, and on clockwise to 128 for the one above left.
inline uint8_t neighbourCode(ConstImage binary, int y, int x) {
    const uint8_t* const above = binary[y - 1] + x;
    const uint8_t* const level = binary[y] + x;
    const uint8_t* const below = binary[y + 1] + x;
    return (above[0] & 1) | (above[1] & 2) | (level[1] & 4) | (below[1] & 8) | (below[0] & 16) |
           (below[-1] & 32) | (level[-1] & 64) | (above[-1] & 128);
}

/// The code of the same neighbourhood turned upside down.
inline uint8_t neighbourCodeMirrored(ConstImage binary, int y, int x) {
    return std::rotl(neighbourCode(binary, y, x), 4);
}

/// Tells for each code whether it is one of a set.
using CodeSet = std::array<bool, 256>;

constexpr CodeSet codeSet(std::initializer_list<uint8_t> codes) {
    CodeSet set{};
    for (const uint8_t code : codes) set[code] = true;
    return set;
}

}  // namespace tevKNL
