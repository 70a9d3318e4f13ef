#pragma once

#include <cstdint>

/// From a captured image to a template. Images are `width` x `height` grey pixels, row after row, 0 black.
namespace primary {

struct AlgContext;

/// Images up to this wide come from a narrow sensor.
constexpr int32_t kNarrowSensorWidth = 192;

/// Hands an image of a narrow sensor to the small-sensor library and returns that library's code; `tpl` must
/// then hold 468 bytes (kQvxMiniMaxTplSize), and `dpi` is not read. Any other image goes to
/// DevAlgExtractCompact. Gives -2 without a context.
int32_t DevAlgExtract(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* tpl,
                      int32_t* length, const AlgContext* context);

/// Writes the compact template of `image` to `tpl` (at most 388 bytes with the default parameters) and its
/// size to `length`, and replaces the image by its ridge skeleton. A null `context` means the default one.
///
/// Returns 0, or -103 for a poor image, whose template is written all the same; with `returnUncertainty`
/// set, the image's uncertainty 0..255 instead of either. Nothing is written with the other codes: -3 no
/// context, -101 `dpi` outside 50..5000, -102 a side outside 16..2048 at 500 dpi, -21 out of memory.
int32_t DevAlgExtractCompact(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* tpl,
                             int32_t* length, const AlgContext* context);

/// As DevAlgExtractCompact, but writes an ISO/IEC 19794-2 record of at most 630 bytes.
int32_t DevAlgExtractIso(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* record,
                         int32_t* length, uint8_t fingerPosition, const AlgContext* context);

/// As DevAlgExtractCompact, but writes an ANSI INCITS 378 record of at most 632 bytes.
int32_t DevAlgExtractAnsi(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* record,
                          int32_t* length, uint8_t fingerPosition, const AlgContext* context);

}  // namespace primary
