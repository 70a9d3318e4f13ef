/*
 * Grades how alike two cells are by passing each difference through a Gap, which charges nothing
 * within a free margin and then evenly more. The orientation functions use one Gap; cellSimilarity
 * starts from `scale` and shrinks it property by property, giving no value once a property other
 * than the weight is too far off.
 */
#include "second_engine/matching/matcher/cell_similarity.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "image_library/fixed_math.h"

namespace tevKNL::matcher {
namespace {

/// A difference that costs nothing up to `free`, and everything `range` beyond that.
struct Gap {
    int difference;
    int free;
    int range;

    // With 5 free and a range of 12, a difference of 8 spares 9, and reduce turns 100 into 75.
    // Negative differences cost nothing.
    [[nodiscard]] int spare() const { return range - std::clamp(difference - free, 0, range); }
    [[nodiscard]] int reduce(int scale) const { return scale * spare() / range; }
};

std::optional<Gap> orientationGap(int first, int second) {
    if (first >= kHalfTurn || second >= kHalfTurn) return std::nullopt;
    return Gap{imgStd::orientationDistance(first, second), 5, 12};
}

}  // namespace

std::optional<float> orientAgreement(int first, int second) {
    const std::optional<Gap> gap = orientationGap(first, second);
    if (!gap) return std::nullopt;
    return static_cast<float>(gap->spare()) / static_cast<float>(gap->range);
}

std::optional<int> cellOrientSimilarity(const FtrCell& a, const FtrCell& b, int scale) {
    const std::optional<Gap> gap = orientationGap(a.orientation, b.orientation);
    // Orientations 17 or more apart give no value here, where orientAgreement gives 0.
    if (!gap || gap->spare() == 0) return std::nullopt;
    return gap->reduce(scale);
}

std::optional<int> cellSimilarity(const FtrCell& a, const FtrCell& b, int scale) {
    if (a.orientation >= kHalfTurn || !b.isValid() || b.weight < 5) return std::nullopt;

    // A cell that is good in itself is forgiven for being far weaker than the other.
    const Gap weightGap{a.weight - b.weight, 16, 16};
    // The difference is signed, so just a weaker `b` costs: weights 40 and 20 spare 12 of 16.
    if (weightGap.spare() > 0) {
        scale = weightGap.reduce(scale);
    } else if (b.weight < 32) {
        return std::nullopt;
    }

    for (const Gap& gap : std::array<Gap, 3>{{{std::abs(a.third - b.third), 1, 3},
                                              {std::abs(a.weightCopy - b.weightCopy), 8, 16},
                                              {std::abs(a.fifth - b.fifth), 60, 80}}}) {
        if (gap.spare() == 0) return std::nullopt;
        scale = gap.reduce(scale);
    }
    return scale;
}

}  // namespace tevKNL::matcher
