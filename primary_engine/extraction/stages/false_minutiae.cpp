/*
 * Sorts out false minutiae in two phases. The filter overwrites the direction of each false
 * minutia with a negative code that tells the reason, and compaction later closes the gaps. Crowds
 * are judged first, then facing pairs, then each minutia left on its own against the orientation
 * field and the grey image. As the code replaces the direction, a step that needs the direction
 * has to skip the minutiae already marked.
 */
#include "primary_engine/extraction/stages/false_minutiae.h"

#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/ridge_patch.h"

namespace primary {
namespace {

Point positionOf(const FtrMinutiae& minutiae, int i) { return {minutiae.minuX[i], minutiae.minuY[i]}; }
bool isMarked(const FtrMinutiae& minutiae, int i) { return minutiae.minuDir[i] < 0; }

bool closerThan(const FtrMinutiae& minutiae, int i, int j, int distance) {
    return squaredDistance(positionOf(minutiae, i), positionOf(minutiae, j)) < distance * distance;
}

/// Minutiae that are already marked still count as neighbours.
void markCrowds(FtrMinutiae& minutiae) {
    for (int i = 0; i < minutiae.minuCount; ++i) {
        // The minutia itself is counted, at distance 0, so a total above 6 means at least six
        // others closer than 14 pixels.
        int itselfAndNeighbours = 0;
        for (int j = 0; j < minutiae.minuCount; ++j)
            itselfAndNeighbours += closerThan(minutiae, i, j, 14) ? 1 : 0;
        if (itselfAndNeighbours > 6) minutiae.minuDir[i] = kCrowdedMinutia;
    }
}

bool faceEachOther(const FtrMinutiae& minutiae, int i, int j) {
    const bool bothForks =
        minutiae.minuType[i] != FtrMinutiae::kEnding && minutiae.minuType[j] != FtrMinutiae::kEnding;
    // Two forks may be up to 6 pixels apart, other pairs only 2, both exclusive. With a half turn
    // of 120 units, the directions must differ by at least 102.
    return closerThan(minutiae, i, j, bothForks ? 6 : 2) &&
           dirDiff(minutiae.minuDir[i], minutiae.minuDir[j]) > kHalfTurn - 19;
}

void markFacingPairs(FtrMinutiae& minutiae) {
    for (int i = 0; i < minutiae.minuCount; ++i) {
        // The condition looks at `i` again after each pairing, so a minutia is paired at most once
        // and a third one close by keeps its direction.
        for (int j = i + 1; j < minutiae.minuCount && !isMarked(minutiae, i); ++j) {
            if (!isMarked(minutiae, j) && faceEachOther(minutiae, i, j)) {
                minutiae.minuDir[i] = minutiae.minuDir[j] = kFacingMinutia;
            }
        }
    }
}

bool isAtBorder(const RowImage& field, Point at) {
    constexpr int kClearance = 10;
    if (!field.contains(at, kClearance)) return true;
    // The background bit of a single cell survives the OR, so one test at the end covers the whole
    // neighbourhood.
    uint8_t anyCell = 0;
    forEachAround(field, at, kClearance, [&](Point p) { anyCell |= field[p]; });
    return isBackground(anyCell);
}

bool lacksRidges(const RowImage& grey, Point at, int dir) {
    RidgePatch patch = samplePatch(grey, at, dir);
    smoothPatch(patch);
    return patchIsFlat(patch);
}

}  // namespace

void filterFalseMinutiae(const RowImage* grey, const RowImage& field, FtrMinutiae& minutiae,
                         bool removeClosePairs) {
    markCrowds(minutiae);
    if (removeClosePairs) markFacingPairs(minutiae);
    for (int i = 0; i < minutiae.minuCount; ++i) {
        if (isMarked(minutiae, i)) continue;
        const Point at = positionOf(minutiae, i);
        if (isAtBorder(field, at)) {
            minutiae.minuDir[i] = kMinutiaAtBorder;
        } else if (grey != nullptr && lacksRidges(*grey, at, minutiae.minuDir[i])) {
            minutiae.minuDir[i] = kMinutiaWithoutRidges;
        }
    }
}

void compactMinutiae(FtrMinutiae& minutiae) {
    int kept = 0;
    for (int i = 0; i < minutiae.minuCount; ++i) {
        if (isMarked(minutiae, i)) continue;
        FtrMinutia minutia = minutiae.minutia(i);
        // The slot's own `minuMatched` is put into the copy, so that storing the minutia leaves
        // that array as it was. `kept` is at most `i`, so no unread minutia is overwritten.
        minutia.matched = minutiae.minuMatched[kept];
        minutiae.setMinutia(kept++, minutia);
    }
    minutiae.minuCount = kept;
}

}  // namespace primary
