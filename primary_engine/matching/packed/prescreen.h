#pragma once

#include "primary_engine/extraction/formats/tagged_ftr_set.h"

/// Quick estimates, on the scale of minuListSimilarity, of how well a gallery print would match a probe.
namespace primary::packed {

/// The best similarity of the minutiae near the cores, with a core of `candidate` laid on one of `probe`; 0
/// when either has none.
int coreAlignScore(const TaggedFtrSet& probe, const TaggedFtrSet& candidate);

/// coreAlignScore when both have a core, else coarseAlign; 0 when either has fewer than 3 minutiae.
int prescreenScore(const TaggedFtrSet& candidate, const TaggedFtrSet& probe);

}  // namespace primary::packed
