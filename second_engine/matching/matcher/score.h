#pragma once

#include "second_engine/matching/matcher/comparison.h"

namespace tevKNL::matcher {

/// The evidence of the final pairs under the product of all factors that the records allow. It becomes the
/// weight of each pair.
PerMinutia fuseFactors(Comparison& comparison);

struct Verdict {
    float score = 0;  ///< 0..9999
    bool isConclusive =
        false;  ///< The evidence is enough for the top score, however many minutiae there are.
};

/// Adds the evidence up. It counts for more between records of few minutiae, which cannot gather as much.
Verdict finalScore(const Comparison& comparison, const PerMinutia& evidence);

}  // namespace tevKNL::matcher
