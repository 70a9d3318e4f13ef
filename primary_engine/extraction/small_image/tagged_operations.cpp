/*
 * Works on packed templates by decoding them to a TaggedFtrSet and, for a join, encoding the
 * changed set again. The upper template serves as the base of the join, and the grid, singular
 * points and minutiae of the lower one are added to it.
 */
#include "primary_engine/extraction/small_image/tagged_operations.h"

#include <algorithm>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/tagged_tpl.h"

namespace primary {
namespace {

TaggedFtrSet decode(const uint8_t* tpl) { return decodeTaggedTpl({tpl, kTaggedTplSize}); }

/// Copies as much of `part` as fits into `grid`, from `firstRow` down.
void pasteRows(const TaggedGrid& part, int firstRow, TaggedGrid& grid) {
    const int rows = std::min<int>(part.gridRows, grid.gridRows - firstRow);
    for (int row = 0; row < rows; ++row) {
        std::copy_n(part.ortGrid.begin() + row * part.gridCols, std::min(part.gridCols, grid.gridCols),
                    grid.ortGrid.begin() + (firstRow + row) * grid.gridCols);
    }
}

TaggedGrid joinGrids(const TaggedGrid& upper, const TaggedGrid& lower) {
    const int columns = (upper.gridCols + lower.gridCols) / 2;
    // Widths of 30 and 20 give 25 columns, which leaves room for 625 / 25 = 25 rows. The lower
    // bound of 1 avoids a division by zero when both grids are empty.
    const int rows =
        std::min({upper.gridRows + lower.gridRows, TaggedGrid::kCapacity / std::max(columns, 1), UINT8_MAX});
    TaggedGrid grid{static_cast<uint8_t>(columns), static_cast<uint8_t>(rows)};
    grid.ortGrid.fill(TaggedGrid::kNone);
    pasteRows(upper, 0, grid);
    // Rows of another width would not line up with the columns above. They still count in the
    // height of the grid, but keep the kNone of the fill.
    if (lower.gridCols == upper.gridCols) pasteRows(lower, upper.gridRows, grid);
    return grid;
}

template <typename List>
void appendMovedDown(List& list, const List& lower, int offsetY) {
    for (auto point : lower) {
        // The sum is tested as an int, before it is narrowed: an offset may be as large as 65535,
        // which int16_t cannot hold.
        if (point.y + offsetY > TaggedFtrSet::kMaxCoordinate) continue;
        point.y = static_cast<int16_t>(point.y + offsetY);
        list.append(point);
    }
}

}  // namespace

void DevAlgGetTaggedMinu(const uint8_t* tpl, MinuList* list) {
    if (tpl != nullptr && list != nullptr) *list = decode(tpl).minu;
}

int32_t DevAlgGetTaggedMinuCount(const uint8_t* tpl, int32_t* count) {
    if (tpl == nullptr || count == nullptr) return kNullArgument;
    *count = decode(tpl).minu.size();
    return *count;
}

int32_t DevAlgJoinTagged(const uint8_t* upper, const uint8_t* lower, uint16_t offsetY, uint8_t* out) {
    if (upper == nullptr || lower == nullptr || out == nullptr) return kNullArgument;
    TaggedFtrSet joined = decode(upper);
    const TaggedFtrSet added = decode(lower);
    joined.height = static_cast<int16_t>(std::min(joined.height + added.height, TaggedFtrSet::kMaxSide));
    joined.grid = joinGrids(joined.grid, added.grid);
    appendMovedDown(joined.singular, added.singular, offsetY);
    appendMovedDown(joined.minu, added.minu, offsetY);

    // Encoding into a local buffer after both inputs are decoded is what lets `out` be the same
    // buffer as `upper` or `lower`.
    TaggedTpl tpl{};
    encodeTaggedTpl(joined, tpl);
    std::ranges::copy(tpl, out);
    return 1;
}

}  // namespace primary
