#pragma once

#include "primary_engine/extraction/formats/tagged_ftr_set.h"

/// Two cheap looks at a pair of prints that can settle it before any pass is run.
namespace primary::packed {

enum class QuickVerdict {
    kNoMinutiae = -1,
    kUndecided = 0,
    kSureMatch = 1,
    kSupportsMatch = 2,  ///< Enough to turn a pass score of over half the threshold into a weak match.
};

/// Lays each core of `first` on each core of `second` and counts the minutiae that then coincide.
QuickVerdict coreQuickCheck(const TaggedFtrSet& first, const TaggedFtrSet& second);

/// The distance from the first core to the nearer of reference points 0 and 1; 0 without a core.
int coreRefDistance(const TaggedFtrSet& set);

/// Whether one finger could have been given these two pattern classes. A test that lacks its core passes.
bool classCompatible(const TaggedFtrSet& first, const TaggedFtrSet& second);

}  // namespace primary::packed
