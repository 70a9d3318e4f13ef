#pragma once

#include <array>

#include "second_engine/extraction/stages/images.h"

/// A ridge width is 16 x (period - 3), for a period of 4..12 pixels from one ridge to the next: 16..144.
/// A width class is the period less 3. For both, 0 means none.
namespace tevKNL {

constexpr int kPeriodClasses = 9;

/// Measures the period across the ridges in every foreground cell, and writes the smoothed width of each cell
/// to `widthCells` and of each pixel to `widthMap`. It is 0 beyond three cells from the foreground.
void ridgeWidthMap(ConstImage source, ConstImage orientationCells, Image widthCells, Image widthMap);

/// Turns width classes into widths: the commonest class of the 7 x 7 cells about each foreground cell, and
/// then the mean of those over 7 x 7 cells. Throws `imgStd::CLogicError` 3 for a side above 8192.
void widthModeFilter(Image widthCells, ConstImage orientationCells);

/// Four times the class that has the highest count (the widest of equals), moved by up to 2 towards the
/// commoner of the two classes beside it. `counts` begins with class 1.
uint8_t modeWithOffset(const std::array<uint8_t, kPeriodClasses>& counts);

}  // namespace tevKNL
