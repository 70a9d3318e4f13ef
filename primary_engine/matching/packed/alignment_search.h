#pragma once

#include "primary_engine/extraction/formats/tagged_ftr_set.h"

/// Searches for the best way to lay one print on another: a few well-spread minutiae of the first, the
/// anchors, are laid on each minutia of the second in similar ridge flow, and each trial is rated by
/// minuListSimilarity. Every search gives 0 when either print has fewer than 3 minutiae.
namespace primary::packed {

/// A similarity above this is a match whatever else is known.
constexpr int kConclusiveSimilarity = 1700;

/// The best similarity among the trials that agree with the cores. It stops at the first conclusive one.
int exhaustiveAlign(const TaggedFtrSet& first, const TaggedFtrSet& second);

struct AnchorAlignment {
    int similarity = 0;
    int gridAgreement = 0;  ///< Under the best trial.
};

/// The best trial between good minutiae, wherever the cores are. Poor prints give 0.
AnchorAlignment anchorAlign(const TaggedFtrSet& first, const TaggedFtrSet& second);

/// The best similarity from fewer anchors: a quick estimate for ranking a gallery.
int coarseAlign(const MinuList& first, const MinuList& second);

}  // namespace primary::packed
