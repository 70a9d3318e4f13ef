#include "second_engine/matching/matcher/match_side.h"

#include <algorithm>

namespace tevKNL::matcher {
namespace {

constexpr uint8_t kTopQuality = 63;

/// The deformation field needs a grid even when the record carries no cells, as none from the extractor does.
GridSize gridToMatchOn(const FtrHeader& header) {
    const bool hasGrid = header.level >= kLevelCells && header.gridRows > 0 && header.gridCols > 0;
    return hasGrid ? gridOf(header) : GridSize{gridSideFor(header.height), gridSideFor(header.width)};
}

template <typename Entry, size_t kCapacity>
void copyFirst(const std::array<Entry, kCapacity>& from, size_t count, std::array<Entry, kCapacity>& to) {
    std::copy_n(from.begin(), count, to.begin());
}

}  // namespace

void copyInUse(const FtrRecord& from, FtrRecord& to) {
    to.header = from.header;
    to.cores = from.cores;
    to.deltas = from.deltas;
    const size_t minutiae = from.usedMinutiae().size();
    copyFirst(from.minutiae, minutiae, to.minutiae);
    copyFirst(from.neighbours, minutiae, to.neighbours);
    // Measures of the overlap read one record's cells over the grid of the other, so all are copied.
    to.cells = from.cells;
}

void MatchSide::load(const FtrRecord& source) {
    copyInUse(source, record);
    FtrHeader& header = record.header;
    header.coreCount = static_cast<uint8_t>(source.usedCores().size());
    header.deltaCount = static_cast<uint8_t>(source.usedDeltas().size());
    header.minuCount = static_cast<uint8_t>(source.usedMinutiae().size());
    grid = gridToMatchOn(header);

    for (int index = 0; index < count(); ++index) {
        uint8_t& direction = record.minutiae[index].direction;
        direction = static_cast<uint8_t>(direction % kFullTurn);
    }
    if (isPartial()) {
        for (int index = 0; index < header.coreCount; ++index) record.cores[index].quality = kTopQuality;
        for (int index = 0; index < header.deltaCount; ++index) record.deltas[index].quality = kTopQuality;
    }
}

}  // namespace tevKNL::matcher
