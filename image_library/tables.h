#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The constant tables behind the integer geometry. A direction is a code 0..239 and an orientation a code
/// 0..119, both in steps of 1.5 degrees. "Rounded" is to the nearest integer, halves upwards.
namespace imgStd {

constexpr int kDirections = 240;
constexpr int kOrientations = 120;
constexpr int kQuarterTurn = 60;
constexpr int kHalfTurn = 120;
constexpr uint8_t kNoDirection = 255;

template <typename T, size_t Rows, size_t Cols>
using Table = std::array<std::array<T, Cols>, Rows>;

/// [y][x]: the rounded direction (0..60) and length of the vector (x, y).
extern const Table<uint8_t, 128, 128> atanTable;
extern const Table<uint8_t, 128, 128> hypotTable;

/// The rounded square root of the index.
extern const std::array<uint8_t, 1024> sqrtTable;

/// The rounded sine and cosine of a direction, times 65536.
extern const std::array<int32_t, kDirections> sinTableQ16;
extern const std::array<int32_t, kDirections> cosTableQ16;

/// The index of the four tables below that stands for a difference of 0.
constexpr int kAngleTableCentre = 240;

/// The index modulo a full turn and a half turn.
extern const std::array<uint8_t, 480> mod240Table;
extern const std::array<uint8_t, 480> mod120Table;

/// [kAngleTableCentre + a - b]: the shorter arc between two directions (0..120) or orientations (0..60).
extern const std::array<uint8_t, 480> angleDiffTable;
extern const std::array<uint8_t, 480> orientDiffTable;

/// [radius][distance]: a weight that falls as a parabola from 128 at the centre to 0 at the radius.
extern const Table<uint8_t, 32, 32> parabolaWeightTable;

/// The steps to the eight neighbours: east first, then clockwise in an image whose y grows downwards.
inline constexpr std::array<int32_t, 8> nbr8Dx = {1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr std::array<int32_t, 8> nbr8Dy = {0, 1, 1, 1, 0, -1, -1, -1};

constexpr int kMaxLineSteps = 64;

/// [direction][n - 1]: the offset of step n of a digital line, whose dominant axis advances by one pixel a
/// step. Dx follows the cosine and Dy the sine.
extern const Table<int8_t, kDirections, kMaxLineSteps> lineDxTable;
extern const Table<int8_t, kDirections, kMaxLineSteps> lineDyTable;

/// [orientation][n - 1]: the length of that offset, as whole pixels and the first decimal digit.
extern const Table<uint8_t, kOrientations, kMaxLineSteps> lineLenTable;
extern const Table<uint8_t, kOrientations, kMaxLineSteps> lineLenTenthsTable;

}  // namespace imgStd
