/*
 * Scans the ridge pixels of the skeleton in the foreground and records endings and forks by their
 * crossing count. To get a direction, the ridges are followed from the minutia by erasing them,
 * and they are painted back before the scan goes on. This restoring matters, because the same
 * skeleton serves all later pixels and their traces. Each entry also receives a measure of how
 * much the ridge flow varies around it.
 */
#include "primary_engine/extraction/stages/minutia_detection.h"

#include "primary_engine/extraction/stages/skeleton.h"

namespace primary {
namespace {

constexpr int kTraceSteps = 20;
constexpr int kShortestBranch = 10;

/// Follows one branch of a fork, erasing it, and returns the pixel at which it stopped. Next to the junction
/// the other branches are still in sight, so the first three pixels are taken whatever surrounds them.
Point traceForkBranch(RowImage& skeleton, Point junction, Trail& trail) {
    HiddenFlanks flanks{skeleton};
    Point at = junction;
    for (int step = 0; step < 3; ++step) {
        // Stops one pixel short of the edge, where not all eight neighbours exist. The trail is
        // then short, and the caller rejects the fork.
        if (!skeleton.contains(at, 1)) return at;
        trail.add(at);
        at = eraseAndStep(skeleton, at);
        if (step == 0) flanks.hide(junction, at);
        if (step == 1) flanks.reveal();
    }
    return traceEnding(skeleton, at, kTraceSteps, trail);
}

// The middle of the smaller angle between two directions. For 20 and 60 it is 40; 10 and 230 are
// 220 apart, so it goes on from 230 by half of the remaining 20 and wraps from 240 to 0.
int bisector(int a, int b) {
    const int apart = std::abs(a - b);
    return apart <= kHalfTurn ? (a + b) / 2 : (std::max(a, b) + (kFullTurn - apart) / 2) % kFullTurn;
}

// A fork points between its two closest branches. Directions 100, 140 and 0 have angles 40, 100
// and 100, so the result is 120, away from the single branch at 0.
int forkDirection(const std::array<int, 3>& dirs) {
    const int angle01 = dirDiff(dirs[0], dirs[1]);
    const int angle12 = dirDiff(dirs[1], dirs[2]);
    const int angle02 = dirDiff(dirs[0], dirs[2]);
    const auto [narrowest, widest] = std::minmax({angle01, angle12, angle02});
    // Two branches with the same direction, or three that all leave to one side, do not show which
    // one is the stem.
    if (narrowest == 0 || widest < kQuarterTurn) return kNoClearDirection;
    if (narrowest == angle12) return bisector(dirs[1], dirs[2]);
    if (narrowest == angle01) return bisector(dirs[0], dirs[1]);
    return bisector(dirs[0], dirs[2]);
}

}  // namespace

int minuEndingDir(RowImage& skeleton, Point ending) {
    Trail trail;
    const Point reached = traceEnding(skeleton, ending, kTraceSteps, trail);
    paintPixels(skeleton, trail.points(), kRidge);
    // Only a trace of the full 20 pixels counts; a shorter ridge gives no reliable line.
    return trail.size() == kTraceSteps ? lineDir(ending, reached) : kNoClearDirection;
}

int minuBifurcationDir(RowImage& skeleton, Point junction) {
    std::array<Trail, 3> trails;
    std::array<int, 3> dirs{};
    bool longEnough = true;
    // The pixels of a finished branch stay erased, which steers the next trace into another one. A
    // short branch ends the search, and the trails not reached stay empty.
    for (size_t branch = 0; branch < trails.size() && longEnough; ++branch) {
        dirs[branch] = lineDir(junction, traceForkBranch(skeleton, junction, trails[branch]));
        longEnough = trails[branch].size() >= kShortestBranch;
    }
    // All trails are restored, even after an early stop, and only after the last trace.
    for (const Trail& trail : trails) paintPixels(skeleton, trail.points(), kRidge);
    return longEnough ? forkDirection(dirs) : kBranchTooShort;
}

int deviationAt(const RowImage& field, Point at) {
    const int own = orientationOf(field[at]);
    if (own == kNoOrientation) return 0;
    int sum = 0;
    int count = 0;
    forEachAround(field, at, 10, [&](Point p) {
        const int other = orientationOf(field[p]);
        if (other == kNoOrientation) return;
        sum += ortDiff(own, other);
        ++count;
    });
    // The mean difference from the own orientation, scaled so that a quarter turn gives 255. A
    // mean of 15 units out of 60 gives 63.
    return sum * 255 / (count * kQuarterTurn);
}

void detectMinutiae(RowImage& skeleton, const RowImage& field, FtrMinutiae& minutiae) {
    minutiae.minuCount = 0;
    forEachForegroundRidge(skeleton, field, 2, [&](Point at) {
        const int crossings = crossingCount(skeleton, at);
        if (crossings != kEndingCrossings && crossings != kJunctionCrossings) return;
        // Once the arrays are full, the scan runs on without effect, so the minutiae found first
        // are the ones kept.
        if (minutiae.minuCount == FtrMinutiae::kMaxMinutiae) return;
        const bool isEnding = crossings == kEndingCrossings;
        const int i = minutiae.minuCount++;
        minutiae.minuX[i] = at.x;
        minutiae.minuY[i] = at.y;
        minutiae.minuDir[i] = isEnding ? minuEndingDir(skeleton, at) : minuBifurcationDir(skeleton, at);
        minutiae.minuType[i] = isEnding ? FtrMinutiae::kEnding : FtrMinutiae::kBifurcation;
        minutiae.minuDev[i] = deviationAt(field, at);
    });
}

}  // namespace primary
