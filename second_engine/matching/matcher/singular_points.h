#pragma once

#include <span>

#include "second_engine/matching/matcher/factors.h"

/// What the cores and deltas say about a comparison. The two factors are neutral unless both records have a
/// core and a delta.
namespace tevKNL::matcher {

/// Down to 0.3 for the minutiae near a core or delta that misses its counterpart by more than the pairs
/// around it miss theirs.
PerMinutia singularFactor(const Comparison& comparison);

/// Up to 1.5 for each core and delta that lies beside its counterpart just as the pair's minutiae do.
PerMinutia singularBonus(const Comparison& comparison);

/// Each is 0..31.
struct SingularTolerance {
    int x = 0;
    int y = 0;
    int angle = 0;
};

/// Pairs of indices into two lists of at most three cores, or deltas, weighed 0..256.
using SingularPairs = BoundedList<WeightedPair, 9>;

/// Every two points with a quality, a direction and a kind in common that coincide within the tolerance.
SingularPairs corePairWeights(std::span<const FtrCore> b, std::span<const FtrCore> a,
                              SingularTolerance tolerance);
SingularPairs deltaPairWeights(std::span<const FtrDelta> b, std::span<const FtrDelta> a,
                               SingularTolerance tolerance);

/// `greedyPairs` among the points that have some candidate heavier than `threshold`.
PairList greedySingularPairs(const SingularPairs& candidates, int threshold);

}  // namespace tevKNL::matcher
