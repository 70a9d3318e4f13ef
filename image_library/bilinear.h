#pragma once

#include <cstdint>

#include "image_library/tables.h"

/// Positions between pixels, for the sampling operations of `CImgProc`.
namespace imgStd {

constexpr int32_t kOneQ16 = 1 << 16;

/// A position or a step in 16.16 fixed point. Its arithmetic wraps at 32 bits.
struct PointQ16 {
    int32_t y = 0;
    int32_t x = 0;

    static constexpr PointQ16 ofPixel(int row, int col) { return {row << 16, col << 16}; }

    [[nodiscard]] constexpr int row() const { return y >> 16; }
    [[nodiscard]] constexpr int col() const { return x >> 16; }
    [[nodiscard]] constexpr int rowFraction() const { return y & (kOneQ16 - 1); }
    [[nodiscard]] constexpr int colFraction() const { return x & (kOneQ16 - 1); }

    [[nodiscard]] constexpr PointQ16 moved(PointQ16 step, int64_t times) const {
        return {static_cast<int32_t>(y + times * step.y), static_cast<int32_t>(x + times * step.x)};
    }
};

/// A direction code with its sine and cosine in 16.16 fixed point.
struct Heading {
    int code;
    int32_t sine;
    int32_t cosine;
};

/// All three need a direction of 0..239.
inline Heading sinCos(int direction) { return {direction, sinTableQ16[direction], cosTableQ16[direction]}; }

/// The heading a quarter turn back.
inline Heading perpSinCos(int direction) {
    return sinCos(mod240Table[direction + kDirections - kQuarterTurn]);
}

/// The heading of the direction's orientation.
inline Heading ortSinCos(int direction) { return sinCos(mod120Table[direction]); }

}  // namespace imgStd
