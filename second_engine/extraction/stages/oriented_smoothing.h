#pragma once

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// Averages the pixels of every cell, background included, over 5 pixels each way along the cell's
/// orientation. Near the border it is the mean of the taps inside the image. Pixels outside the cells stay.
void ortSmooth(Image image, ConstImage orientationCells);

}  // namespace tevKNL
