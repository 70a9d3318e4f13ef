#pragma once

#include "second_engine/extraction/stages/images.h"

/// Filters that treat all directions alike.
namespace tevKNL {

/// Replaces every pixel by the mean of the 3 x 3 about it.
void meanSmooth(Image image, Image scratch);

/// Half of each pixel and an eighth of each of its four neighbours. The outermost ring is copied.
void simpleGaussSmooth(Image destination, ConstImage source);

/// Moves every pixel but the outermost ring half way to its 3 x 3 maximum, and then half way to the minimum.
void minMaxMidSmooth(Image image, Image scratch);

}  // namespace tevKNL
