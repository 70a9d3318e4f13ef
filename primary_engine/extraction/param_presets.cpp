/*
 * Sets the extraction and matching parameters for a numbered mode, and picks the line that
 * calibrates its match scores. applyParamPreset builds the whole preset first, then stores it in
 * the context together with the mode number, and ends with calibrateScore. That function reads the
 * mode, the size mode and the security level back from the context, so it can also run alone after
 * one of these has changed. A new mode needs both a case in the switch and a calibration, either
 * its own row or a share in that of preset 0.
 */
#include <algorithm>
#include <optional>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/alg_context.h"

namespace primary {
namespace {

struct Preset {
    ExtractParams extract;
    MatchPreset match;
};

/// Each preset is preset 0 with a few changes. Two of them leave the choice of binarisation as it is.
std::optional<Preset> presetFor(int mode, const ExtractParams& current) {
    // Both start from their default member values, so a case lists only its differences, and
    // nothing carries over from the preset that was active before.
    ExtractParams extract;
    MatchPreset match;
    switch (mode) {
        // These five have equal parameters but not equal calibrations: 100 has a row of its own,
        // while the other four use row 0.
        case 0:
        case 100:
        case 800:
        case 810:
        case 1200: break;
        case 200:
            // Carried over from the caller's context. The density thresholds of this preset matter
            // only while this flag is on, since the extractor otherwise binarises by the local
            // mean.
            extract.densityBinarize = current.densityBinarize;
            extract.densityHigh = 145;
            extract.pixelUncertaintyMax = 185;
            extract.meanRadius = 6;
            extract.ortRadius = 24;
            extract.ortRadius2 = 20;
            extract.ortSquaredDiff = true;
            extract.fillMaskHoles = true;
            match.pairDistTol = 12;
            match.pairDistMin = 20;
            break;
        case 300:
            // extractFtrSet compares with a strict less-than: a mean uncertainty of 109 returns 1
            // and 110 returns 0, unless it is asked for the mean itself.
            extract.uncertaintyLimit = 110;
            extract.densityHigh = 102;
            extract.densityLow = 92;
            match.pairDistTol = 14;
            match.pairAngleTol = 10;
            match.pairDistMin = 10;
            match.pairDistMax = 300;
            match.scoreNormLow = 50;
            match.scoreNormHigh = 100;
            break;
        case 400:
            extract.densityBinarize = current.densityBinarize;
            extract.densityHigh = 145;
            extract.densityLow = 110;
            extract.ortSquaredDiff = true;
            extract.fillMaskHoles = true;
            match.pairDistTol = 12;
            match.pairDistMin = 20;
            break;
        case 500:
            extract.pixelUncertaintyMax = 180;
            match.pairDistTol = 12;
            match.pairDistMin = 20;
            match.pairDistMax = 200;
            break;
        case 600:
            extract.uncertaintyLimit = 90;
            extract.densityHigh = 147;
            extract.densityLow = 125;
            extract.pixelContrastMin = 17;
            extract.removeClosePairs = false;
            match.probePairBudget = 650;
            match.galleryPairBudget = 1300;
            match.pairDistMin = 35;
            match.pairDistMax = 300;
            match.coreWeight = 34;
            match.coreWeightDiv = 1156;
            match.coreDistTol = 45;
            break;
        case 700:
            extract.densityHigh = 147;
            extract.densityLow = 126;
            extract.pixelUncertaintyMax = 185;
            extract.meanRadius = 16;
            extract.stretchRadius = 16;
            match.pairDistMin = 25;
            match.pairDistMax = 220;
            match.coreWeight = 34;
            match.coreWeightDiv = 1156;
            match.coreDistTol = 45;
            match.scoreNormLow = 300;
            match.scoreNormHigh = 600;
            match.useCore = true;
            break;
        case 900:
            extract.pixelUncertaintyMax = 130;
            extract.ortRadius = 20;
            extract.binSmoothRadius = 20;
            extract.ridgeOrtRadius = 20;
            // Adds one 3x3 mean before the contrast stretch and another after it.
            extract.extraMeanPass = true;
            match.pairDistTol = 16;
            match.pairDistMin = 20;
            match.scoreNormLow = 130;
            match.scoreNormHigh = 260;
            break;
        case 1000:
            extract.ortRadius = 16;
            extract.binSmoothRadius = 16;
            extract.ortRadius2 = 16;
            match.pairDistTol = 14;
            match.pairDistMin = 20;
            match.scoreNormLow = 70;
            match.scoreNormHigh = 140;
            break;
        case 1100:
            // The foreground grows by this step before the final orientation field is used to find
            // ridges and minutiae.
            extract.dilateMask = true;
            match.pairDistMin = 20;
            break;
        default: return std::nullopt;
    }
    return Preset{extract, match};
}

struct Calibration {
    int slope;
    int intercept;
};

/// A preset's calibrations at security levels 0, 1 and 2, in each size mode.
struct PresetCalibrations {
    int mode;
    Calibration normalSize[3];
    Calibration smallTemplate[3];
};

// Looked up by mode with a linear search, so the order of the rows is free, but that of the
// triples is not: the security level is their index. Mode 900 at normal size and level 2 gives
// slope 406 and intercept -1609.
constexpr PresetCalibrations kCalibrations[] = {
    {0, {{929, 2898}, {880, 1362}, {535, 1360}}, {{788, 2361}, {764, -57}, {461, 32}}},
    {100, {{1015, 3821}, {971, 2197}, {578, 1792}}, {{1000, 0}, {955, -3075}, {573, -3092}}},
    {200, {{2200, -6318}, {2006, -8725}, {1153, -5571}}, {{1492, -5578}, {1249, -7476}, {750, -4592}}},
    {300, {{2391, -1822}, {2394, -6096}, {1317, -3111}}, {{2069, -6435}, {1714, -7682}, {903, -2123}}},
    {400, {{1640, -793}, {1428, -1627}, {876, -1178}}, {{1122, -744}, {978, -3189}, {636, -2218}}},
    {500, {{1470, 572}, {1332, -315}, {857, -890}}, {{1153, 262}, {1045, -1938}, {686, -2762}}},
    {600, {{1475, 894}, {1365, -1052}, {903, -1894}}, {{1151, -2015}, {1027, -4866}, {694, -5109}}},
    {700, {{739, 894}, {629, -714}, {419, -1819}}, {{977, -2462}, {782, -4637}, {569, -5802}}},
    {900, {{578, 4669}, {553, 2698}, {406, -1609}}, {{642, -750}, {585, -4490}, {391, -5905}}},
    {1000, {{1911, -3207}, {1766, -5212}, {1047, -4266}}, {{1541, -3387}, {1384, -6392}, {826, -4858}}},
    {1100, {{1514, -528}, {1378, -2507}, {783, -1512}}, {{1095, -729}, {933, -3172}, {644, -5583}}},
};

// These modes have no row in the table, so without this mapping calibrateScore would refuse them.
bool sharesCalibrationOfPreset0(int mode) { return mode == 800 || mode == 810 || mode == 1200; }

}  // namespace

int applyParamPreset(int mode, AlgContext& context) {
    const std::optional<Preset> preset = presetFor(mode, context.extract);
    // An unknown mode returns before anything is written, so the context keeps its old preset
    // whole.
    if (!preset) return kBadArgument;
    context.extract = preset->extract;
    // Assigns the base part alone; the members that MatchParams adds to MatchPreset keep their
    // values.
    static_cast<MatchPreset&>(context.match) = preset->match;
    // Must come before calibrateScore, which finds its row by this number.
    context.match.presetMode = mode;
    calibrateScore(context);
    return kOk;
}

// Every check comes before the first write, so a refused call leaves the old slope and intercept
// in place.
int calibrateScore(AlgContext& context) {
    MatchParams& match = context.match;
    const int mode = sharesCalibrationOfPreset0(match.presetMode) ? 0 : match.presetMode;
    const auto* row = std::ranges::find(kCalibrations, mode, &PresetCalibrations::mode);
    if (row == std::end(kCalibrations)) return kBadArgument;
    if (match.sizeMode != kNormalSizeMode && match.sizeMode != kSmallTemplateSizeMode) return kBadArgument;
    if (match.securityLevel < 0 || match.securityLevel > 2) return kBadArgument;

    // The level was checked above and is a valid index into the three entries. Mode 800 at normal
    // size and level 1 takes row 0, hence 880 and 1362.
    const auto& levels = match.sizeMode == kNormalSizeMode ? row->normalSize : row->smallTemplate;
    match.calSlope = levels[match.securityLevel].slope;
    match.calIntercept = levels[match.securityLevel].intercept;
    return kOk;
}

}  // namespace primary
