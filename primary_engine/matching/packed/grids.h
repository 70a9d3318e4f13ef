#pragma once

#include "primary_engine/extraction/formats/tagged_ftr_set.h"

/// Comparisons of two orientation grids. They pair cells by linear index over the size of the first grid, so
/// grids of different widths are compared askew.
namespace primary::packed {

/// How well the orientations agree where both grids have one, 0..100. It is 0 when `factor` times those cells
/// are fewer than the defined cells of either grid.
int gridAgreement(int factor, const TaggedGrid& first, const TaggedGrid& second);

/// The cells defined in both grids as a percentage of the mean defined in each; 0 when they are less than a
/// quarter of either.
int gridOverlap(const TaggedGrid& first, const TaggedGrid& second);

/// The cells that two aligned grids both define.
class CommonArea {
public:
    CommonArea(const TaggedGrid& first, const TaggedGrid& second);

    [[nodiscard]] bool empty() const;

    /// Whether the centre of a common cell is less than `reach` from `point` on both axes, when the cells are
    /// laid out in rows of `columns`.
    [[nodiscard]] bool reaches(Point point, int reach, int columns) const;

private:
    int m_cellCount;
    std::array<bool, TaggedGrid::kCapacity> m_common{};
};

}  // namespace primary::packed
