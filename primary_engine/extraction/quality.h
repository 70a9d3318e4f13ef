#pragma once

#include <cstdint>

#include "primary_engine/common/row_image.h"

/// How good a capture is. Images are `width` x `height` grey pixels, row after row, 0 black, of any size;
/// they are only read. An empty image has quality 0. A failed allocation gives kOutOfMemory (-21).
namespace primary {

/// The quality 0..100 that decides whether a capture is used. On a narrow sensor (at most 192 pixels wide) it
/// also weighs how much of the sensor the finger touches. `unused` is not written and may be null.
int32_t QvxEx_GetQuality(int32_t width, int32_t height, const uint8_t* image, int32_t* unused);

/// The quality 0..100 from the clarity of the ridges and the share of the image that they cover.
int32_t DevAlgGetQuality(int32_t width, int32_t height, const uint8_t* image);

/// As DevAlgGetQuality, but a good image whose ridges crowd into one half is rated by the share of it that
/// they fill. Gives -1 when a side is below 2000.
int32_t DevAlgGetQualityLarge(int32_t width, int32_t height, const uint8_t* image);

/// What DevAlgGetQuality returns, except that it throws std::bad_alloc.
int qualityCore(RowImage image);

/// The rectangle within which the middle row and column meet the finger, in percent of the image. Anything
/// below 75 is a poor contact, and is returned less 100.
int contactArea(const uint8_t* image, int width, int height);

}  // namespace primary
