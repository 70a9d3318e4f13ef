#pragma once

#include <algorithm>
#include <cstdint>

#include "image_library/fixed_math.h"
#include "image_library/image_view.h"

/// What the stages have in common. The images given to one stage are all different and, but for the cell
/// images, all of one size, which is at least 75 x 75.
namespace tevKNL {

using imgStd::ConstImage;
using imgStd::Image;
using imgStd::Point;

/// The two values of a binary print.
constexpr uint8_t kBlack = 0;  ///< ridge
constexpr uint8_t kWhite = 255;

/// A byte of an orientation image is an orientation in its low seven bits, and this bit off the finger.
constexpr uint8_t kBackgroundBit = 128;

constexpr bool isBackground(uint8_t orientation) { return (orientation & kBackgroundBit) != 0; }
constexpr int orientationCode(uint8_t orientation) { return orientation & ~kBackgroundBit; }

}  // namespace tevKNL
