#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/ftr_set.h"

/// Smoothing along the ridges, which joins them and cleans the valleys without blurring one into the other.
namespace primary {

/// One pass over every pixel, background included, along the orientations of `field`.
void orientedSmooth(RowImage& image, const RowImage& field);

/// Each pass first estimates the orientations afresh, from windows of `radius`.
void binaryOrientedSmooth(RowImage& image, int radius, int passes);

/// A pixel's level is the number of passes that it is still to get. It is kept in these bits of another
/// image.
constexpr uint8_t kLevelBits = 7;

/// The level rises from `base` at uncertainty `low` to `base` + `scale` at `high`, and is at most 7.
struct LevelRamp {
    uint8_t high;
    uint8_t low;
    int base;
    int scale;
};

/// Estimates the orientations of `field` afresh, and sets the level bits of `levels` by their uncertainty.
/// The background and the surroundings of singular points get level 0.
void ridgeOrientationLevels(const RowImage& image, RowImage& field, RowImage& levels,
                            const FtrSingularPoints& singularPoints, int radius, const LevelRamp& ramp);

/// Smooths each pixel as many times as its level says, which leaves all levels 0.
void levelSmooth(RowImage& image, const RowImage& field, RowImage& levels);

}  // namespace primary
