#pragma once

#include "second_engine/matching/matcher/comparison.h"

/// A factor weighs each final pair by one kind of consistency. It is kept by B minutia, and is 1 where it has
/// nothing to say.
namespace tevKNL::matcher {

/// Minutiae nearer to each other than this bear on each other's factors and evidence.
constexpr int kVicinity = 91;

inline PerMinutia neutralFactor() {
    PerMinutia factor;
    factor.fill(1);
    return factor;
}

/// Hands the values of the minutiae of A on to their partners.
inline PerMinutia factorFromPartners(const PairList& pairs, const PerMinutia& ofA) {
    PerMinutia factor = neutralFactor();
    for (const WeightedPair& pair : pairs) factor[pair.b] = ofA[pair.a];
    return factor;
}

}  // namespace tevKNL::matcher
