#pragma once

#include <cstdint>
#include <memory>

namespace primary {

/// How the main extractor works and what a CompactTpl keeps. The initial values are preset 0. Radii are
/// pixels at 500 dpi; uncertainties and densities run from 0 to 255.
struct ExtractParams {
    // The verdict
    uint8_t uncertaintyLimit = 120;  ///< An image is accepted when its mean uncertainty is below this.
    bool returnUncertainty = false;  ///< Return that mean in place of the verdict.

    // Grey-level preparation
    int32_t meanRadius = 4;
    int32_t stretchRadius = 128;
    bool extraMeanPass = false;

    // Orientation
    uint8_t blockContrastMin = 17;
    uint8_t blockUncertaintyMax = 207;
    uint8_t pixelContrastMin = 19;
    int32_t ortRadius = 12;   ///< The window of the orientation.
    int32_t ortRadius2 = 12;  ///< The window of its uncertainty.
    bool ortSquaredDiff = false;

    // Foreground mask
    int32_t maskRadius = 16;
    uint8_t pixelUncertaintyMax = 196;
    bool dilateMask = false;
    bool fillMaskHoles = false;

    // Binarisation
    bool densityBinarize = true;  ///< Choose each pixel's window by the ridge density around it.
    int32_t binRadiusSmall = 3;
    int32_t binRadius = 5;
    int32_t binRadiusLarge = 7;
    int32_t densityRadius = 16;
    int32_t densitySmoothRadius = 16;
    uint8_t densityHigh = 130;
    uint8_t densityLow = 115;

    // Smoothing along the binary ridges
    int32_t binSmoothPasses = 2;
    int32_t binSmoothRadius = 12;
    int32_t ridgeOrtRadius = 12;
    uint8_t smoothUncHigh = 30;
    uint8_t smoothUncLow = 20;
    int32_t smoothLevelBase = 0;
    int32_t smoothLevelScale = 4;

    // Skeleton and minutiae
    int32_t thinPasses = 12;
    bool removeClosePairs = true;
    bool keepSourceImage = true;  ///< Lets minutiae be checked against the grey image.

    // What a CompactTpl keeps besides the minutiae
    bool tplQualityBytes = false;  ///< Each minutia's orientation deviation.
    bool tplSingularPts = true;
    bool tplCoresOnly = false;
    bool tplOrtMap = false;
};

/// The pair-table matcher's parameters that depend on the sensor. The initial values are preset 0.
struct MatchPreset {
    int32_t pairDistTol = 13;  ///< Two pairs agree when their lengths differ by less (pixels)...
    int32_t pairAngleTol = 9;  ///< ...and their angles by less than this (direction steps).
    int32_t probePairBudget = 700;
    int32_t galleryPairBudget = 1400;
    int32_t pairDistMin = 50;
    int32_t pairDistMax = 150;  ///< Exclusive.

    bool useCore = false;  ///< Weigh pairs by how well their distances to the core agree.
    int32_t coreWeight = 30;
    int32_t coreWeightDiv = 900;
    int32_t coreDistTol = 40;
    int32_t devWeight = 30;
    int32_t devWeightDiv = 900;

    /// A probe with more than `scoreNormLow` pair records is scored as if it had `scoreNormHigh`.
    int32_t scoreNormLow = 100;
    int32_t scoreNormHigh = 200;
    bool ridgeRatioPenalty = true;
    bool capturePairs = true;  ///< In the final pairing, count each pair of either side only once.
};

struct MatchWorkspace;

struct MatchParams : MatchPreset {
    /// Made by the first comparison. The matcher lies above this folder, so it supplies the deleter.
    std::unique_ptr<MatchWorkspace, void (*)(MatchWorkspace*)> workspace{nullptr, nullptr};

    int32_t presetMode = 0;
    int32_t sizeMode = 0;
    int32_t securityLevel = 2;
    bool useDevWeight = false;  ///< Weigh pairs by how well their minutiae's deviations agree.
    bool useOrtMap = false;     ///< Scale the score by how well the orientation maps agree.

    /// score = (calSlope x raw + calIntercept) / 1000, rounded; set by calibrateScore.
    int32_t calSlope = 0;
    int32_t calIntercept = 0;

    /// A first score in this range is averaged with that of the reverse comparison.
    int32_t twoWayLow = 20;
    int32_t twoWayHigh = 500;
    int32_t rotationWindow = 120;   ///< Rotations within this many steps of 0 are accepted; 120 is all.
    int32_t galleryThreshold = 10;  ///< A gallery match exceeds it; a comparison gives up below it.
    int32_t enrolThreshold = 63;    ///< The least score between impressions that are to be fused.
    bool galleryLoaded = false;
};

/// All the state of the primary engine. It serves one caller at a time.
struct AlgContext {
    ExtractParams extract;
    MatchParams match;
};

constexpr int kNormalSizeMode = 0;
constexpr int kSmallTemplateSizeMode = 256;

/// A context with preset 0 at security level 2, or null when memory is short.
AlgContext* createAlgContext();

/// Frees the context and its workspace. Returns kOk, or kNullContext.
int destroyAlgContext(AlgContext* context);

struct AlgContextDeleter {
    void operator()(AlgContext* context) const { destroyAlgContext(context); }
};
using AlgContextPtr = std::unique_ptr<AlgContext, AlgContextDeleter>;

/// Returns kContextCreated, or kNoContext with a null `handle`.
int DevAlgCreate(AlgContext** handle);

/// As destroyAlgContext.
int DevAlgDestroy(AlgContext* handle);

/// Takes a reference to the process-wide default context, which the first one creates. Returns the number
/// of references before the call, or kNoContext. Neither this nor DevAlgUninit takes a lock.
int DevAlgInit();

/// Gives a reference back; the last one destroys the default context. Returns the number that remain,
/// except that one is reported as 0, or kNoDefaultContext when none was held.
int DevAlgUninit();

/// `context` unless it is null, else the default context, which may be null too.
AlgContext* contextOrDefault(AlgContext* context);

/// Sets ExtractParams and MatchPreset for sensor preset `mode` (0, 100, 200 ... 1200, or 810) and
/// calibrates. This resets the pair budgets, so choose the size mode afterwards. Returns kOk or kBadArgument.
int applyParamPreset(int mode, AlgContext& context);

/// Level 2 compares minutiae alone, 1 their deviations too, and 0 also the orientation maps, as far as the
/// templates hold them. Returns kOk or kBadArgument.
int setSecurityLevel(int level, AlgContext& context);

/// Sets the pair budgets for kNormalSizeMode or kSmallTemplateSizeMode. Returns kOk or kBadArgument.
int setSizeMode(int mode, AlgContext& context);

/// Chooses the score calibration for the context's preset, size mode and security level. Returns kOk, or
/// kBadArgument when there is none for them.
int calibrateScore(AlgContext& context);

}  // namespace primary
