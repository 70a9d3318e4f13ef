/*
 * Shortens the lists of a print and keeps the indexes between them valid: the numbering returned
 * by keepMinutiaeIn must be applied to the pair table by keepWholePairs.
 */
#include "primary_engine/matching/packed/pass_side.h"

namespace primary::packed {

MinuRenumbering keepMinutiaeIn(const CommonArea& area, int reach, const MinuList& placed, TaggedFtrSet& set) {
    MinuRenumbering renumbering;
    renumbering.fill(kDropped);
    int16_t kept = 0;
    for (int i = 0; i < set.minu.size(); ++i) {
        if (!area.reaches(placed[i].position(), reach, set.grid.gridCols)) continue;
        renumbering[i] = kept;
        // The write position never passes i, so `placed` may be this same list.
        set.minu[kept++] = set.minu[i];
    }
    set.minu.count = static_cast<int8_t>(kept);
    return renumbering;
}

PairRenumbering keepWholePairs(const MinuRenumbering& minutiae, TaggedPairTable& table) {
    PairRenumbering renumbering;
    renumbering.fill(kDropped);
    int record = 0;
    int16_t kept = 0;
    table.keepIf([&](TaggedPair& pair) {
        // If minutia 1 of three is dropped, pair (0, 2) becomes (0, 1) and pair (1, 2) goes.
        pair.index1 = minutiae[pair.index1];
        pair.index2 = minutiae[pair.index2];
        const bool whole = pair.index1 != kDropped && pair.index2 != kDropped;
        renumbering[record++] = whole ? kept++ : kDropped;
        return whole;
    });
    return renumbering;
}

}  // namespace primary::packed
