#pragma once

#include "second_engine/extraction/stages/images.h"

/// A minutia's direction from a long trace of its ridges; kNoDirection when they are too short to trust.
namespace tevKNL {

/// Towards the far end of its ridge, which has at least 15 more pixels and leads 9.5 pixels away.
uint8_t endingDirection(ConstImage skeleton, Point ending);

/// Between the two closest of its three branches, which have at least 10 more pixels each and do not all
/// lead to one side.
uint8_t bifurcationDirection(ConstImage skeleton, Point bifurcation);

}  // namespace tevKNL
