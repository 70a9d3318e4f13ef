#pragma once

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// The ridge orientation, 0..119 from the right towards the bottom, with kBackgroundBit set off the finger.
struct OrientationField {
    Image cells;
    Image pixels;  ///< Those outside every cell are background.
};

/// The orientation of every cell, none of which is marked as background.
void orientationFieldWithoutQlt(ConstImage source, OrientationField field);

/// The orientation over a wider window, and the background: where too few cells nearby have both contrast
/// and a clear direction. Returns the ridges' mean clarity, 100 or more; it is 12 for a finger of fewer than
/// 3998 cells.
int orientationFieldWithQlt(ConstImage source, OrientationField field);

/// That clarity as a quality, 1..100.
uint8_t qualityFromClarity(int clarity);

/// Takes the background and a first orientation from `enhanced`, and measures the orientation again on the
/// `print` smoothed along the first and binarised. `firstCells` receives the first field, and `enhanced` that
/// binary print. Returns the quality, 1..100.
uint8_t ortImageBy2Stage(ConstImage print, Image enhanced, OrientationField field, Image firstCells,
                         Image scratch1, Image scratch2);

}  // namespace tevKNL
