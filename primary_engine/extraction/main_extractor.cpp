#include "primary_engine/extraction/main_extractor.h"

#include "primary_engine/extraction/stages/binarization.h"
#include "primary_engine/extraction/stages/block_orientation.h"
#include "primary_engine/extraction/stages/false_minutiae.h"
#include "primary_engine/extraction/stages/foreground_mask.h"
#include "primary_engine/extraction/stages/grey_filters.h"
#include "primary_engine/extraction/stages/minutia_detection.h"
#include "primary_engine/extraction/stages/oriented_smoothing.h"
#include "primary_engine/extraction/stages/pixel_orientation.h"
#include "primary_engine/extraction/stages/ridge_bridging.h"
#include "primary_engine/extraction/stages/ridge_density.h"
#include "primary_engine/extraction/stages/singular_points.h"
#include "primary_engine/extraction/stages/skeleton_repair.h"
#include "primary_engine/extraction/stages/thinning.h"

namespace primary {
namespace {

/// In a print more uncertain than this, even true minutiae lack contrast.
constexpr int kMaxUncertaintyForPatchCheck = 95;

/// Takes the noise out of `image`, and returns a copy at full contrast in which to look for orientations.
RowImage prepareGrey(RowImage& image, const ExtractParams& params) {
    mean3x3(image);
    if (params.extraMeanPass) mean3x3(image);
    RowImage enhanced = image;
    boxMean(enhanced, params.meanRadius);
    contrastStretch(image, enhanced, params.stretchRadius);
    mean3x3(enhanced);
    mean3x3(enhanced);
    if (params.extraMeanPass) mean3x3(enhanced);
    return enhanced;
}

/// Fills the orientation map, and returns the blocks that hold a core or a delta.
BlockSingularList analyseBlocks(const RowImage& enhanced, FtrOrtMap& map, const ExtractParams& params) {
    BlockMaps blocks = blockOrientation(enhanced, params.blockContrastMin);
    cleanBlockMask(blocks, params.blockUncertaintyMax);
    map.blkCols = std::min(blocks.orientation.width(), FtrOrtMap::kMaxBlocks);
    map.blkRows = std::min(blocks.orientation.height(), FtrOrtMap::kMaxBlocks);
    for (int row = 0; row < map.blkRows; ++row) {
        std::copy_n(blocks.orientation[row], map.blkCols, map.blkOrt[row].begin());
    }
    return blockSingularPoints(blocks.orientation);
}

/// Fills the orientation field with its mask, the orientation map and the singular points. Returns the mean
/// uncertainty of the foreground.
int analyseRidgeFlow(RowImage enhanced, RowImage& field, FtrSet& features, const ExtractParams& params) {
    const BlockSingularList singularBlocks = analyseBlocks(enhanced, features, params);
    pixelOrientationField(enhanced, field, params.ortRadius, params.ortRadius2, params.pixelContrastMin,
                          params.ortSquaredDiff);
    const RowImage& uncertainty = enhanced;
    refineSingularPoints(field, singularBlocks, features);
    const int meanUncertainty =
        foregroundMask(field, uncertainty, features, params.maskRadius, params.pixelUncertaintyMax);
    if (params.dilateMask) dilateForeground(field);
    if (params.fillMaskHoles) fillBackgroundHoles(field);
    return meanUncertainty;
}

/// All 0 when the binarisation does not use it.
RowImage measureDensity(const RowImage& image, const RowImage& field, const ExtractParams& params) {
    RowImage density{image.width(), image.height()};
    if (params.densityBinarize) {
        binarizeTwoWindow(image, density, params.binRadiusSmall, params.binRadiusLarge);
        ridgeDensityMap(density, field, params.densityRadius);
        boxMean(density, params.densitySmoothRadius);
    }
    return density;
}

void binarize(RowImage& image, const RowImage& density, const ExtractParams& params) {
    if (params.densityBinarize) {
        binarizeByDensity(image, density,
                          {.high = params.densityHigh,
                           .low = params.densityLow,
                           .smallRadius = params.binRadiusSmall,
                           .middleRadius = params.binRadius,
                           .largeRadius = params.binRadiusLarge});
    } else {
        binarizeLocalMean(image, params.binRadius);
    }
}

/// Turns the grey image into clean binary ridges. The orientations of `field` may be estimated afresh.
void findRidges(RowImage& image, RowImage& field, const FtrSingularPoints& singularPoints,
                const ExtractParams& params) {
    orientedSmooth(image, field);
    RowImage density = measureDensity(image, field, params);
    binarize(image, density, params);

    const int levelRise = params.smoothLevelBase + params.smoothLevelScale;
    if (params.binSmoothPasses + levelRise != 0) {
        binaryOrientedSmooth(image, params.binSmoothRadius, params.binSmoothPasses);
        if (levelRise != 0) {
            // The levels borrow the low bits of the density and leave them 0. The second binarisation goes
            // by that coarser density, and stored templates depend on it.
            ridgeOrientationLevels(image, field, density, singularPoints, params.ridgeOrtRadius,
                                   {.high = params.smoothUncHigh,
                                    .low = params.smoothUncLow,
                                    .base = params.smoothLevelBase,
                                    .scale = params.smoothLevelScale});
            levelSmooth(image, field, density);
        }
        binarize(image, density, params);
    }
    majority3x3(image);
}

/// Turns the binary ridge image into a one-pixel skeleton without gaps or false junctions.
void buildSkeleton(RowImage& ridges, const RowImage& field, const ExtractParams& params) {
    thinSkeleton(ridges, params.thinPasses);
    bridgeEndings(ridges, field);
    repairSkeleton(ridges, field);
}

}  // namespace

int extractFtrSet(RowImage& image, FtrSet& features, const ExtractParams& params) {
    const RowImage source = params.keepSourceImage ? image : RowImage{};
    RowImage field{image.width(), image.height()};

    const int uncertainty = analyseRidgeFlow(prepareGrey(image, params), field, features, params);
    findRidges(image, field, features, params);
    features.ridgeRatio = ridgeEdgeRatio(image, field);
    buildSkeleton(image, field, params);

    detectMinutiae(image, field, features);
    const bool checksPatches = params.keepSourceImage && uncertainty <= kMaxUncertaintyForPatchCheck;
    filterFalseMinutiae(checksPatches ? &source : nullptr, field, features, params.removeClosePairs);
    compactMinutiae(features);

    if (params.returnUncertainty) return uncertainty;
    return uncertainty < params.uncertaintyLimit ? 1 : 0;
}

}  // namespace primary
