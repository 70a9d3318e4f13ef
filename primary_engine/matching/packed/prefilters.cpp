#include "primary_engine/matching/packed/prefilters.h"

#include <algorithm>
#include <cstdlib>

#include "primary_engine/matching/packed/grids.h"
#include "primary_engine/matching/packed/list_comparison.h"
#include "primary_engine/matching/packed/singular_points.h"
#include "primary_engine/matching/packed/transforms.h"

namespace primary::packed {
namespace {

QuickVerdict judgeOverlay(const TaggedFtrSet& first, const TaggedFtrSet& second, const Transform& transform) {
    TaggedFtrSet laid = first;
    rotateTaggedFtrSet(laid, transform);
    const auto [strict, loose] = countMatchedTol(laid.minu, second.minu);
    if (strict < 7 && loose <= 13) return QuickVerdict::kUndecided;

    // The matched minutiae are weighed against those in the area that the prints share.
    HullPoly hull;
    const int shared = hullOfMinuList(laid.minu, hull) ? countInsideHulls(laid.minu, second.minu, hull) : 0;
    if (strict >= 7 && Share{strict, shared} > 80 && shared >= 10) return QuickVerdict::kSureMatch;
    if (loose > 13 && Share{loose, shared} > 75) return QuickVerdict::kSureMatch;

    const bool promising = strict >= 7 && loose >= 13 && Share{loose, shared} > 45;
    if (promising && gridAgreement(5, moved(first.grid, transform), second.grid) > 90)
        return QuickVerdict::kSupportsMatch;
    return QuickVerdict::kUndecided;
}

Point refPoint(const TaggedFtrSet& set, int index) { return {set.refX[index], set.refY[index]}; }

/// What the class rules look at in a print.
struct Pattern : CoresAndDeltas {
    explicit Pattern(const TaggedFtrSet& set)
        : CoresAndDeltas{splitSgPoints(set.singular)},
          code{set.patternClass},
          quality{set.minu.meanQuality},
          coreSpan{cores.full() ? Axis{cores}.length : 0},
          coreToRef{coreRefDistance(set)},
          refsClose{squaredDistance(refPoint(set, 0), refPoint(set, 1)) <= 45 * 45} {}

    int code;
    int quality;
    int coreSpan;  ///< 0 unless there are two cores.
    int coreToRef;
    bool refsClose;
};

/// Both classes are 4 or more.
bool openPatternsCompatible(const Pattern& low, const Pattern& high) {
    if (high.code <= 6) return false;
    if (high.code > 7) return true;
    if (low.code == 6) return false;

    // Class 7 passes for 4 or for 5, by the side of its core on which its delta lies.
    if (high.deltas.size() != 1 || high.cores.empty()) return true;
    const int side = bearing(high.cores[0], high.deltas[0]) - high.cores[0].dir;
    return low.code == 4 ? side <= 0 : side >= 0;
}

/// Whether a clear print with one core could have lost the second core that the other print shows.
bool secondCoreMayBeLost(const Pattern& single, const Pattern& twin, int lowCode) {
    if (single.quality < 36 || single.cores.size() != 1 || twin.cores.size() != 2) return true;
    const int shortfall = single.coreToRef - twin.coreSpan;
    if (lowCode == 1) return shortfall <= 40;
    return shortfall <= (single.refsClose ? 36 : 5);
}

/// `low` is of class 0..2 and `high` of class 4 or more.
bool mixedPatternsCompatible(const Pattern& low, const Pattern& high) {
    if (high.code > 8) return true;
    if (low.code == 2) return high.code != 6 && high.code != 7;
    if (high.code == 8)
        return secondCoreMayBeLost(low, high, low.code) && secondCoreMayBeLost(high, low, low.code);
    if (low.code == 0) return high.code <= 5 && high.refsClose;
    return high.coreToRef < 71;
}

/// Both classes are below 3.
bool closedPatternsCompatible(const Pattern& low, const Pattern& high) {
    if (std::abs(low.coreSpan - high.coreSpan) < 56) return true;
    if (low.code == 1) return high.cores.size() == 1;
    return high.code == 1 && low.cores.size() == 1;
}

}  // namespace

QuickVerdict coreQuickCheck(const TaggedFtrSet& first, const TaggedFtrSet& second) {
    const SgPoints firstCores = coresOf(first.singular);
    const SgPoints secondCores = coresOf(second.singular);
    if (firstCores.empty() || secondCores.empty()) return QuickVerdict::kUndecided;
    if (first.minu.empty() || second.minu.empty()) return QuickVerdict::kNoMinutiae;

    // Mere support counts only where there is no choice of cores.
    const bool singleCores = firstCores.size() == 1 && secondCores.size() == 1;
    for (const TaggedSgPoint& from : firstCores) {
        for (const TaggedSgPoint& to : secondCores) {
            const QuickVerdict verdict = judgeOverlay(first, second, layOnto(from, to));
            if (singleCores || verdict == QuickVerdict::kSureMatch) return verdict;
        }
    }
    return QuickVerdict::kUndecided;
}

int coreRefDistance(const TaggedFtrSet& set) {
    const SgPoints cores = coresOf(set.singular);
    if (cores.empty()) return 0;
    const Point core = cores[0].position();
    return std::min(roundDistance(core, refPoint(set, 0)), roundDistance(core, refPoint(set, 1)));
}

bool classCompatible(const TaggedFtrSet& first, const TaggedFtrSet& second) {
    if (first.patternClass == second.patternClass) return true;
    const bool ascending = first.patternClass < second.patternClass;
    const Pattern low{ascending ? first : second};
    const Pattern high{ascending ? second : first};

    // The classes of two poor prints prove nothing.
    const auto [worse, better] = std::minmax(low.quality, high.quality);
    if (worse == 0) return false;
    if (worse < 36 && better < 40) return true;

    if (low.code == 3 || high.code == 3) return true;
    if (low.code > 3) return openPatternsCompatible(low, high);
    return high.code > 3 ? mixedPatternsCompatible(low, high) : closedPatternsCompatible(low, high);
}

}  // namespace primary::packed
