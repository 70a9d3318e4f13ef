#pragma once

#include <array>
#include <span>
#include <vector>

#include "primary_engine/common/geometry.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/ftr_set.h"
#include "primary_engine/matching/pair_table/pair_sieve.h"

namespace primary {

inline Point positionOf(const FtrMinutiae& minutiae, int i) { return {minutiae.minuX[i], minutiae.minuY[i]}; }

/// Minutiae `i` and `j` of one print. Its length and two angles stay the same when the finger is turned or
/// shifted, so equal pairs of two prints are found before the prints are aligned.
struct alignas(8) PairRecord {
    uint16_t length = 0;
    uint8_t orientation = 0;  ///< Of the line between them, 0..119.
    uint8_t angleI = 0;       ///< From the direction of `i` to the line towards `j`, 0..239.
    uint8_t angleJ = 0;       ///< From the direction of `j` to the line towards `i`.
    uint8_t i = 0;
    uint8_t j = 0;
};

/// One side of a comparison.
struct MatchArea {
    static constexpr int kNoCore = -1;

    FtrSet features;

    /// In buckets by `angleI`: those of angle a are pairs[bucketStart[a]] up to pairs[bucketStart[a + 1]].
    std::vector<PairRecord> pairs;
    std::array<int32_t, kFullTurn + 1> bucketStart{};

    int pairLenBound = 0;  ///< Probe side: the gallery needs no pairs of this length or more.
    PairSieve sieve;       ///< Gallery side: `angleJ` and `length` of the pairs.
    Point centre;          ///< Gallery side: the centre of the minutiae's bounding box.

    int coreIndex = kNoCore;
    FtrMinutiae::Column coreDist{};  ///< Of each minutia, when there is a core.

    [[nodiscard]] int pairCount() const { return static_cast<int>(pairs.size()); }
    [[nodiscard]] bool hasCore() const { return coreIndex != kNoCore; }
};

/// Memory that preparing a side needs only while it runs.
struct PairScratch {
    std::vector<PairRecord> found;
    std::vector<PairRecord> kept;
    std::vector<int32_t> lengthStart;
};

/// Fills in the orientation and the angles of `pair` from its `i` and `j`.
void pairGeometry(PairRecord& pair, const FtrMinutiae& minutiae);

/// The same pair seen from its other end.
PairRecord swapPairAngles(const PairRecord& pair);

/// The index of the only core, or MatchArea::kNoCore when there is none or more than one.
int uniqueCoreIndex(const FtrSingularPoints& points);

/// Builds the tables of `area.features`, each pair from both ends. Beyond the budget the shortest pairs are
/// kept, since they suffer least from the skin's stretching. Can throw std::bad_alloc.
void prepareProbeArea(const MatchPreset& params, MatchArea& area, PairScratch& scratch);

/// Builds the tables of `area.features` for a comparison with `probe`, each pair once. Can throw
/// std::bad_alloc.
void prepareGalleryArea(const MatchPreset& params, MatchArea& area, const MatchArea& probe,
                        PairScratch& scratch);

}  // namespace primary
