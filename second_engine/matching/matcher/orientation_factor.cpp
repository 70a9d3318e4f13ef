/*
 * Rates each pair by how well the ridge directions around it agree in the two prints. Each cell of
 * the laid side first gets its best match among the cells of the other print, and each paired
 * minutia then takes the weighted mean over the cells around it. A pair with nothing to judge by
 * keeps the neutral factor.
 */
#include "second_engine/matching/matcher/orientation_factor.h"

#include <algorithm>

#include "second_engine/matching/matcher/cell_similarity.h"

namespace tevKNL::matcher {
namespace {

constexpr int kFullSimilarity = 255;

struct CellSupport {
    int similarity;
    int weight;  ///< 0 when the cell has no counterpart
};

bool hasRidges(const FtrCell& cell) { return cell.isValid() && cell.weight != 0; }

/// The best counterpart of a cell in the other print, which may lie one cell off.
CellSupport supportOf(const OverlaidSide& side, Cell centre) {
    const FtrCell& own = cellIn(side.laid, centre);
    CellSupport best{};
    if (!hasRidges(own)) return best;
    for (const Cell cell : side.grid.around(centre, 1)) {
        const FtrCell& other = cellIn(side.other, cell);
        if (!hasRidges(other)) continue;
        const int similarity = cellOrientSimilarity(own, other, kFullSimilarity).value_or(0);
        // The less clear cell of the two sets the weight. A similarity of 0 never replaces the
        // initial value, so such a cell keeps weight 0 and stays out of the mean.
        if (similarity > best.similarity) best = {similarity, std::min(own.weight, other.weight)};
    }
    return best;
}

/// The support of each paired minutia of `side`.
PerMinutia orientSupport(const OverlaidSide& side) {
    CellGrid<CellSupport> supports{side.grid};
    // The windows of neighbouring minutiae share cells, so each cell is matched once, ahead of the
    // loop.
    for (const Cell cell : side.grid.cells()) supports[cell] = supportOf(side, cell);

    PerMinutia factor = neutralFactor();
    for (int index = 0; index < side.own.count(); ++index) {
        const Cell centre = cellOf(side.laidPosition(index), side.grid);
        if (!side.isPaired(index) || !cellIn(side.laid, centre).isValid()) continue;
        int sum = 0;
        int weight = 0;
        for (const Cell cell : side.grid.around(centre, 3)) {
            sum += supports[cell].weight * supports[cell].similarity;
            weight += supports[cell].weight;
        }
        // Similarity 255 at weight 30 and 102 at weight 10 give 8670 / 40 = 216.75, and so a
        // factor of 0.85.
        if (weight > 0)
            factor[index] = static_cast<float>(sum) / static_cast<float>(weight) / kFullSimilarity;
    }
    return factor;
}

}  // namespace

PerMinutia orientSupportB(const Comparison& comparison) { return orientSupport(comparison.sideB()); }

PerMinutia orientSupportA(const Comparison& comparison) {
    return factorFromPartners(comparison.pairs.list, orientSupport(comparison.sideA()));
}

}  // namespace tevKNL::matcher
