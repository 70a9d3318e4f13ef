/*
 * Looks up the cell of each paired minutia of B in the measured deformation and lowers its factor
 * by the largest change towards the cells around it.
 */
#include "second_engine/matching/matcher/smoothness_factor.h"

#include <algorithm>
#include <cmath>

namespace tevKNL::matcher {
namespace {

float smoothnessAt(const CellField& field, Cell centre) {
    const CellDeform& own = field[centre];
    // An unmeasured cell is no evidence against a pair, so the factor stays neutral.
    if (!own.isKnown()) return 1;

    // The three maxima are kept apart and may come from different neighbours.
    Gradient steepest{};
    for (const Cell cell : field.size().around(centre, 1)) {
        const CellDeform& neighbour = field[cell];
        if (!neighbour.isKnown()) continue;
        const float turn = std::abs(own.rotation - neighbour.rotation);
        // Rotations wrap, so the shorter way round counts.
        steepest.rotation = std::max(steepest.rotation, std::min(turn, kFullTurn - turn));
        steepest.dx = std::max(steepest.dx, std::abs(own.dx - neighbour.dx));
        steepest.dy = std::max(steepest.dy, std::abs(own.dy - neighbour.dy));
    }
    // Leaving here also keeps the falloffs below within their ranges.
    if (steepest.dx >= 20 || steepest.dy >= 20 || steepest.rotation >= 16) return 0.1F;

    const int evenness = falloff(20, static_cast<int>(steepest.dy)) *
                         falloff(20, static_cast<int>(steepest.dx)) *
                         falloff(16, static_cast<int>(steepest.rotation));
    return static_cast<float>(evenness) / (128 * 128 * 128) * 0.9F + 0.1F;
}

}  // namespace

PerMinutia deformSmoothness(const Comparison& comparison) {
    const CellField& field = comparison.deformation.measured;
    PerMinutia factor = neutralFactor();
    for (const WeightedPair& pair : comparison.pairs.list) {
        // The field is looked up by the position in B itself, not by the warped one.
        factor[pair.b] = smoothnessAt(field, cellOf(comparison.b.position(pair.b), field.size()));
    }
    return factor;
}

}  // namespace tevKNL::matcher
