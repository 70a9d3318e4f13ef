/*
 * Closes breaks in a skeleton by drawing a straight line between two endings that face each other.
 * For each foreground ending it traces a short piece of ridge to get a direction, searches a
 * square around it for a partner, and restores the traced pixels. Tracing alters the skeleton for
 * a while, so each trail has to be repainted before other work relies on those pixels.
 */
#include "primary_engine/extraction/stages/ridge_bridging.h"

#include <optional>

#include "primary_engine/extraction/stages/skeleton.h"

namespace primary {
namespace {

constexpr int kLongestGap = 15;
constexpr int kTraceSteps = 10;
constexpr int kShortestRidge = 4;

// Allows 10 units, or 15 degrees, off a straight line: directions 120 and 5 differ by 115 and
// pass, 120 and 12 differ by 108 and fail.
bool nearlyOpposite(int a, int b) { return dirDiff(a, b) >= kHalfTurn - 10; }

/// Whether the ridge of `ending` leaves it in about the direction `dir`.
bool ridgeRunsOn(RowImage& skeleton, Point ending, int dir) {
    Trail trail;
    const Point reached = traceEnding(skeleton, ending, kTraceSteps, trail);
    // Repainted whatever the answer, as the search goes on over the same rows.
    paintPixels(skeleton, trail.points(), kRidge);
    // Being nearly opposite to the opposite means nearly the same, so the far ridge must lead
    // onwards, away from the gap.
    return trail.size() >= kShortestRidge && nearlyOpposite(oppositeDir(lineDir(ending, reached)), dir);
}

/// A ridge ending points into its ridge, so the two ends of a break point away from each other.
std::optional<Point> findOtherEnd(RowImage& skeleton, Point ending, int ridgeDir) {
    // The limits leave out the outermost pixels, so each candidate has all eight neighbours.
    const int left = std::max(ending.x - kLongestGap, 1);
    const int end = std::min(ending.x + kLongestGap + 1, skeleton.width() - 1);
    const int bottom = std::min(ending.y + kLongestGap, skeleton.height() - 2);
    for (int y = std::max(ending.y - kLongestGap, 1); y <= bottom; ++y) {
        const uint8_t* row = skeleton[y];
        for (int x = findPixel(row, left, end, kRidge); x < end; x = findPixel(row, x + 1, end, kRidge)) {
            const Point other{x, y};
            if (crossingNumber(skeleton, other) != kEndingCrossings) continue;
            const int gapDir = lineDir(ending, other);
            if (nearlyOpposite(gapDir, ridgeDir) && !lineBlocked(skeleton, ending, other) &&
                ridgeRunsOn(skeleton, other, gapDir)) {
                // The first match in row order wins, even if a later one is nearer.
                return other;
            }
        }
    }
    return std::nullopt;
}

void bridgeEnding(RowImage& skeleton, Point ending) {
    // The ending's own ridge stays erased during the search.
    Trail trail;
    const Point reached = traceEnding(skeleton, ending, kTraceSteps, trail);
    if (trail.size() >= kShortestRidge) {
        if (const auto other = findOtherEnd(skeleton, ending, lineDir(ending, reached))) {
            drawLine(skeleton, ending, *other);
        }
    }
    paintPixels(skeleton, trail.points(), kRidge);
}

}  // namespace

void bridgeEndings(RowImage& skeleton, const RowImage& field) {
    forEachForegroundRidge(skeleton, field, 1, [&](Point at) {
        // Tested at the time of the visit, so lines drawn for earlier endings count. Only this
        // ending has to be in the foreground; its partner is not checked against the field.
        if (crossingCount(skeleton, at) == kEndingCrossings) bridgeEnding(skeleton, at);
    });
}

}  // namespace primary
