/*
 * Helpers that walk and redraw ridges one pixel wide. Erasing each passed pixel is what steers a
 * trace, so callers must repaint from the Trail whatever they want to keep.
 */
#include "primary_engine/extraction/stages/skeleton.h"

namespace primary {

Point eraseAndStep(RowImage& skeleton, Point at) {
    constexpr Point kSteps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    skeleton[at] = kValley;
    for (const Point step : kSteps) {
        if (skeleton[at + step] == kRidge) return at + step;
    }
    return at;
}

void paintPixels(RowImage& skeleton, std::span<const Point> points, uint8_t value) {
    for (const Point p : points) skeleton[p] = value;
}

Point traceEnding(RowImage& skeleton, Point ending, int maxSteps, Trail& trail) {
    Point at = ending;
    // With the pixel behind erased, a plain ridge pixel counts one crossing, a fork more and the
    // last pixel none. An isolated line of five thus loses four, and the fifth is returned still
    // drawn. `maxSteps` must not exceed Trail::kCapacity, as `add` checks nothing.
    while (trail.size() < maxSteps && skeleton.contains(at, 1) && crossingCount(skeleton, at) == 1) {
        trail.add(at);
        at = eraseAndStep(skeleton, at);
    }
    return at;
}

void HiddenFlanks::hide(Point junction, Point next) {
    if (squaredDistance(junction, next) != 1) return;
    const Point across{next.y - junction.y, next.x - junction.x};
    for (const Point flank : {junction + across, junction - across}) {
        if (m_skeleton[flank] != kRidge) continue;
        m_skeleton[flank] = kValley;
        // Only flanks that were ridge are recorded, so `reveal` cannot draw new pixels.
        m_hidden[m_count++] = flank;
    }
}

void HiddenFlanks::reveal() {
    paintPixels(m_skeleton, std::span{m_hidden}.first(m_count), kRidge);
    m_count = 0;
}

bool lineBlocked(const RowImage& skeleton, Point from, Point to) {
    for (const Point p : lineWalk(from, to)) {
        if (p != from && skeleton[p] == kRidge) return true;
    }
    return from == to;
}

void drawLine(RowImage& skeleton, Point from, Point to) {
    if (from == to) return;
    for (const Point p : lineWalk(from, to)) skeleton[p] = kRidge;
    skeleton[to] = kRidge;
}

}  // namespace primary
