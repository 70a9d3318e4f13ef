#pragma once

#include "second_engine/extraction/work_images.h"

namespace tevKNL {

/// The four extractions, as bits.
enum PipelineKind : unsigned {
    kFullPipeline = 1,
    kFastPipeline = 2,
    kWithEnhPipeline = 4,
    kFromEnhPipeline = 8,
};

/// The places in a pipeline at which images are dumped.
enum class After {
    kContrast,
    kOrientation,
    kSmoothing,
    kGauss,
    kRidgeWidth,
    kEnhancement,
    kEnhancedImageSupplied,
    kBinarisation,
    kSecondOrientation,
    kSecondSmoothing,
    kCellMask,
    kPixelMask,
    kSecondRidgeWidth,
    kSecondEnhancement,
    kSecondBinarisation,
    kHoleFilling,
    kBinaryCopy,
    kPeeling,
    kRecoding,
    kThinning,
    kRecording,
    kConnecting,
    kSelection,
};

/// Writes the debug images that this kind of pipeline shows at this place, if the debug output is on.
void dumpImages(const WorkImages& images, PipelineKind kind, After place);

}  // namespace tevKNL
