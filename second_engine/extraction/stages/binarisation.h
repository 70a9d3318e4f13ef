#pragma once

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// Makes a pixel black when it is darker than the mean of about one ridge period around it, and white when
/// it is not or has no ridge width.
void Binarization(Image image, ConstImage widthMap);

/// Blackens the pores of a binary print: its 4-connected white regions of fewer than 30 pixels.
void deleteSmallHole(Image binary);

}  // namespace tevKNL
