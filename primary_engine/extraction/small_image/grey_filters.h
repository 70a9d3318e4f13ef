#pragma once

#include "primary_engine/common/row_image.h"

/// Every window is clipped to the image.
namespace primary::small_image {

/// Spreads the grey values over 0..255. An image of one value becomes black.
void stretchGrey(RowImage& image);

/// The mean, rounded down, of the window that reaches `radius` (at most 7) pixels around each pixel.
RowImage windowMeans(const RowImage& image, int radius);

inline RowImage boxMean3(const RowImage& image) { return windowMeans(image, 1); }

/// The 9 x 9 mean, but for a division that can be one off: white gives 254.
RowImage boxMean9(const RowImage& image);

/// Stretches each pixel of the finger around its local mean, by the mean contrast within 64 pixels. The
/// result replaces `means`, whose background stays.
void normaliseLocalContrast(RowImage& means, const RowImage& pixels, const RowImage& field);

}  // namespace primary::small_image
