#include "second_engine/extraction/stages/minutia_directions.h"

#include "second_engine/extraction/stages/raw_minutiae.h"
#include "second_engine/extraction/stages/tracing.h"

namespace tevKNL {
namespace {

constexpr int kTraceLength = 19;

/// The middle of the shorter arc between two directions.
uint8_t bisect(int a, int b) {
    const int arcStart = std::abs(a - b) <= kHalfTurn ? std::min(a, b) : std::max(a, b);
    return static_cast<uint8_t>(imgStd::wrapDirection(arcStart + foldedDifference(a, b) / 2));
}

}  // namespace

uint8_t endingDirection(ConstImage skeleton, Point ending) {
    Branches branches;
    traceBranches(skeleton, ending, 1, kTraceLength, branches);
    const RidgePath& ridge = branches[0];
    if (ridge.length() < 16 || squaredGap(ending, ridge.last()) < 90) return kNoDirection;
    return directionTowards(ending, ridge.last());
}

uint8_t bifurcationDirection(ConstImage skeleton, Point bifurcation) {
    Branches branches;
    traceBranches(skeleton, bifurcation, 3, kTraceLength, branches);
    std::array<int, 3> directions{};
    for (size_t i = 0; i < branches.size(); ++i) {
        if (branches[i].length() < 11) return kNoDirection;
        directions[i] = directionTowards(bifurcation, branches[i].last());
    }

    const auto [first, middle, last] = directions;
    const int firstArc = foldedDifference(first, middle);
    const int secondArc = foldedDifference(middle, last);
    if (firstArc < imgStd::kQuarterTurn && secondArc < imgStd::kQuarterTurn) return kNoDirection;
    if (foldedDifference(first, last) < std::min(firstArc, secondArc)) return bisect(first, last);
    return firstArc < secondArc ? bisect(first, middle) : bisect(middle, last);
}

}  // namespace tevKNL
