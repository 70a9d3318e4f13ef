#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/grey_filters.h"

/// Every window is clipped to the image.
namespace primary::small_image {

/// Spreads the grey values over 0..255. An image of one value becomes black.
void stretchGrey(RowImage& image);

/// Replaces each pixel by its 3 x 3 mean, rounded down.
inline void boxMean3(RowImage& image) { mean3x3(image); }

/// Replaces each pixel by its 9 x 9 mean, but for a division that can be one off: white gives 254.
void boxMean9(RowImage& image);

/// Stretches each pixel of the finger around its local mean, by the mean contrast within 64 pixels. The
/// result replaces `means`, whose background stays.
void normaliseLocalContrast(RowImage& means, const RowImage& pixels, const RowImage& field);

}  // namespace primary::small_image
