#pragma once

#include "primary_engine/matching/packed/measures.h"

namespace primary::packed {

/// What a pass has found out about two prints, for the rules that turn it into a score. The rules were tuned
/// together: their thresholds are the design, and mean nothing apart from them.
struct Evidence {
    int votes = 0;                ///< The weight of the consolidated candidates.
    int similarity = 0;           ///< The best that exhaustiveAlign found, up to 1700.
    int flow = 0;                 ///< gridAgreement of the aligned grids, 0..100.
    int overlap = 0;              ///< gridOverlap of the aligned grids, 0..100.
    int matched = 0;              ///< The number of matched minutiae.
    int coverageFit = 0;          ///< 255 less the difference of the two `coverage` values.
    int tableSize = 0;            ///< The pairs of the second print that lie in the common area.
    int available = 0;            ///< The minutiae in the common area, of the print that has fewer.
    bool coresAgree = false;      ///< sgAgreement within 10 pixels and 10 steps.
    int descriptors = 0;          ///< The matched minutiae whose local descriptors agree.
    bool qualitiesClose = false;  ///< The mean qualities differ by less than 12.
    bool centroidOk = false;      ///< centroidCheck

    /// The matched minutiae as a percentage of those available.
    [[nodiscard]] Share share() const { return {matched, available}; }
};

}  // namespace primary::packed
