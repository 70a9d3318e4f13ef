#pragma once

#include <optional>

#include "second_engine/matching/matcher/comparison.h"

/// Figures over a whole comparison once the final pairs are known, and the factors made of them. None of
/// these enters the score. `score` and `evidence` are kept by B minutia.
namespace tevKNL::matcher {

/// The qualities of the paired minutiae of each side, plain and weighed by the evidence of their pair.
struct PairQualitySums {
    float b = 0;
    float bByEvidence = 0;
    float a = 0;
    float aByEvidence = 0;
};
PairQualitySums pairQualitySums(const Comparison& comparison, const PerMinutia& evidence);

/// The qualities of all minutiae of each side and of those in the overlap, each at least 640, or 320 for a
/// print of partial data type.
struct OverlapQualitySums {
    float totalB = 0;
    float insideB = 0;
    float totalA = 0;
    float insideA = 0;
};
OverlapQualitySums overlapQualitySums(const Comparison& comparison);

/// Of the minutiae that the other print should show as well, the share that found a partner, weighed by
/// how sure that is and by their own quality. Nothing when there is nothing to weigh.
struct MatchRatios {
    float expected = 0;
    float quality = 0;
};
std::optional<MatchRatios> expectedMatchRatioB(const Comparison& comparison);
std::optional<MatchRatios> expectedMatchRatioA(const Comparison& comparison);

/// 0.01..1 by the two shares of expected minutiae that were paired: `ofB` from B's side, `ofA` from A's.
float ratioFactor(const Comparison& comparison, float ofB, float ofA);

/// 0.2..1 by how far the alignment moves and turns B, against what prints of their size allow.
/// `maxRotation` is in steps.
float alignmentPlausibility(const Comparison& comparison, int maxRotation);

/// The largest score of a paired minutia of B; 0 when none is positive.
float maxPairScore(const Comparison& comparison, const PerMinutia& score);

/// The mean over B's grid of the best score of a paired minutia in each cell or next to it.
float meanCellMaxScore(const Comparison& comparison, const PerMinutia& score);

/// Two points, one in each print, that should correspond, and how far their views of a pair may differ.
struct ReferencePoints {
    Point b;  ///< in the frame of A
    Point a;
    int distanceTolerance = 0;
    int bearingTolerance = 0;  ///< 0..120
};

/// Multiplies the factor of each pair by 1.5 when its two minutiae lie as far from the reference points and
/// in the same bearing from them, else by 0.6 for each of the two that differs too much.
void refDistanceFactor(const Comparison& comparison, const ReferencePoints& reference, PerMinutia& factor);

}  // namespace tevKNL::matcher
