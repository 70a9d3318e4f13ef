#pragma once

#include "second_engine/matching/matcher/factors.h"

/// The evidence of a final pair: how well it and the pairs in its vicinity, each weighed by its `factor`, fit
/// together, set against the number of minutiae there that could have been paired. It is kept by B minutia,
/// and is 0 for an unpaired one.
namespace tevKNL::matcher {

/// 0..512, with B turned rigidly about each pair, so that the warp cannot make a stranger fit.
PerMinutia pairEvidence(const Comparison& comparison, const PerMinutia& factor);

/// The same on the warped B and with wider tolerances: about 1024 for a perfect fit.
PerMinutia pairEvidenceWarped(const Comparison& comparison, const PerMinutia& factor);

}  // namespace tevKNL::matcher
