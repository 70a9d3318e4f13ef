#pragma once

#include "second_engine/matching/matcher/comparison.h"

/// Three ways to flag the minutiae that lie where both prints show the finger. A paired one always does.
namespace tevKNL::matcher {

/// Inside: up to 16 pixels outside the hull of the other print's minutiae. Deep inside: 64 within it.
void overlapFlagsByHull(Comparison& comparison);

/// Inside: up to `margin` pixels outside that hull.
void overlapFlagsByHullMargin(Comparison& comparison, int margin);

/// Inside: on a cell that has a kind and a weight in both prints; everywhere when the cells are not used.
void overlapFlagsByGrid(Comparison& comparison);

}  // namespace tevKNL::matcher
