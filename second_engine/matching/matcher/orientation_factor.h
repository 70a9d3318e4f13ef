#pragma once

#include "second_engine/matching/matcher/factors.h"

namespace tevKNL::matcher {

/// 0..1, by how closely the ridges in the 7 x 7 cells of B, or of A, around each pair are found again in the
/// other print.
PerMinutia orientSupportB(const Comparison& comparison);
PerMinutia orientSupportA(const Comparison& comparison);

}  // namespace tevKNL::matcher
