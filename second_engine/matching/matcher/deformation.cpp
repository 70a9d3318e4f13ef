#include "second_engine/matching/matcher/deformation.h"

#include <cmath>

namespace tevKNL::matcher {
namespace {

/// Adds to a cell that holds weighted sums.
void accumulate(CellDeform& sums, float weight, const Gradient& gradient) {
    sums.weight += weight;
    sums.rotation += weight * gradient.rotation;
    sums.dx += weight * gradient.dx;
    sums.dy += weight * gradient.dy;
}

CellDeform meanOf(const CellDeform& sums) {
    return {sums.weight, sums.rotation / sums.weight, sums.dx / sums.weight, sums.dy / sums.weight};
}

/// Spreads the gradient of each pair over the cells nearer than `radius`, with the weight
/// `weigh(pair, nearness)` for a nearness of 1..128.
template <typename Weigh>
std::optional<CellField> spreadGradients(const MatchSide& b, const AlignedPairs& pairs, int radius,
                                         Weigh weigh) {
    CellField field{b.grid};
    for (const AlignedPair& aligned : pairs) {
        const Cell home = cellOf(b.position(aligned.pair.b), b.grid);
        for (const Cell cell : b.grid.around(home, radius - 1)) {
            const int weight = weigh(aligned, falloff(radius, cellDistance(cell, home)));
            if (weight > 0) accumulate(field[cell], static_cast<float>(weight), aligned.gradient);
        }
    }

    int known = 0;
    for (const Cell cell : b.grid.cells()) {
        if (!field[cell].isKnown()) continue;
        field[cell] = meanOf(field[cell]);
        ++known;
    }
    if (known < 2) return std::nullopt;
    return field;
}

/// The mean of the known cells around `centre`; itself unknown when there is none.
CellDeform meanAround(const CellField& field, Cell centre) {
    CellDeform sums{};
    float known = 0;
    for (const Cell cell : field.size().around(centre, 1)) {
        const CellDeform& neighbour = field[cell];
        if (!neighbour.isKnown()) continue;
        accumulate(sums, neighbour.weight, {neighbour.rotation, neighbour.dx, neighbour.dy});
        ++known;
    }
    if (known == 0) return {};
    CellDeform mean = meanOf(sums);
    mean.weight /= known;
    return mean;
}

/// 1 for a gradient that follows the trend, down to 0 at the tolerance; nothing beyond it.
std::optional<float> trustIn(const Gradient& gradient, const CellDeform& trend, const Gradient& tolerance) {
    const float spareRotation = tolerance.rotation - std::abs(gradient.rotation - trend.rotation);
    const float spareX = tolerance.dx - std::abs(gradient.dx - trend.dx);
    const float spareY = tolerance.dy - std::abs(gradient.dy - trend.dy);
    if (!trend.isKnown() || spareRotation < 0 || spareX < 0 || spareY < 0) return std::nullopt;
    return spareY * spareX * spareRotation / (tolerance.dx * tolerance.dy * tolerance.rotation);
}

void keepTrustedPairs(const MatchSide& b, const CellField& trend, const Gradient& tolerance,
                      AlignedPairs& pairs) {
    constexpr float kRejected = -1;
    for (AlignedPair& aligned : pairs) {
        const CellDeform& expected = trend[cellOf(b.position(aligned.pair.b), b.grid)];
        aligned.trust = trustIn(aligned.gradient, expected, tolerance).value_or(kRejected);
    }
    pairs.removeIf([](const AlignedPair& aligned) { return aligned.trust == kRejected; });
}

/// Turns the gradients into what each cell needs at its distance from the reference.
void integrateGradients(CellField& field, Cell reference, Point referenceShift) {
    for (const Cell cell : field.size().cells()) {
        CellDeform& deform = field[cell];
        if (!deform.isKnown()) continue;
        const auto cells = static_cast<float>(std::max(cellDistance(cell, reference), 1));
        deform.rotation *= cells;
        while (deform.rotation < 0) deform.rotation += kFullTurn;
        while (deform.rotation >= kFullTurn) deform.rotation -= kFullTurn;
        deform.dx = static_cast<float>(referenceShift.x) + cells * deform.dx;
        deform.dy = static_cast<float>(referenceShift.y) + cells * deform.dy;
    }
}

}  // namespace

std::optional<CellField> buildCellField(const MatchSide& b, const AlignedPairs& pairs) {
    return spreadGradients(b, pairs, 9, [](const AlignedPair& aligned, int nearness) {
        const Gradient& gradient = aligned.gradient;
        const bool isPlausible =
            std::abs(gradient.dx) < 15 && std::abs(gradient.dy) < 15 && std::abs(gradient.rotation) < 10;
        return isPlausible ? nearness * aligned.pair.weight / 16 : 0;
    });
}

std::optional<CellField> smoothCellField(const MatchSide& b, const AlignedPairs& pairs) {
    return spreadGradients(b, pairs, 6, [](const AlignedPair& aligned, int nearness) {
        return nearness * static_cast<int>(static_cast<float>(aligned.pair.weight) * aligned.trust);
    });
}

void fillCellField(CellField& field) {
    for (bool hadGaps = true; hadGaps;) {
        hadGaps = false;
        const CellField before = field;
        for (const Cell cell : field.size().cells()) {
            if (before[cell].isKnown()) continue;
            field[cell] = meanAround(before, cell);
            hadGaps = true;
        }
    }
}

DeformationOutcome blockDeformation(const MatchSide& b, Alignment& alignment, const Gradient& tolerance,
                                    int quorum, Deformation& deformation) {
    const std::optional<CellField> trend = buildCellField(b, alignment.pairs);
    if (!trend) return DeformationOutcome::kNoField;
    keepTrustedPairs(b, *trend, tolerance, alignment.pairs);
    if (alignment.pairs.size() < quorum) return DeformationOutcome::kTooFewPairs;
    const std::optional<CellField> measured = smoothCellField(b, alignment.pairs);
    if (!measured) return DeformationOutcome::kNoField;

    deformation.measured = deformation.field = *measured;
    fillCellField(deformation.field);
    const Cell reference = cellOf(b.position(alignment.reference.b), b.grid);
    integrateGradients(deformation.measured, reference, alignment.shift);
    integrateGradients(deformation.field, reference, alignment.shift);
    return DeformationOutcome::kFound;
}

}  // namespace tevKNL::matcher
