#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/ftr_set.h"

namespace primary {

/// The sides, in pixels at 500 dpi, of the images that the main extractor takes.
constexpr int kMinExtractSide = 16;
constexpr int kMaxExtractSide = 2048;

/// Fills `features` from a grey image at 500 dpi, and replaces the image by its ridge skeleton.
/// `minuMatched`, entries beyond the counts and cells outside the block grid stay as they were.
///
/// Returns 1 when the mean uncertainty of the foreground is below `uncertaintyLimit`, else 0; with
/// `returnUncertainty`, that mean, 0..255. Throws std::bad_alloc.
int extractFtrSet(RowImage& image, FtrSet& features, const ExtractParams& params);

}  // namespace primary
