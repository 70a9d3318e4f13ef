#pragma once

#include "second_engine/matching/matcher/factors.h"

namespace tevKNL::matcher {

/// 0.1..1, by how little the measured deformation changes from a pair's cell to the next. Skin stretches
/// smoothly; a field that was bent to fit a stranger does not.
PerMinutia deformSmoothness(const Comparison& comparison);

}  // namespace tevKNL::matcher
