/*
 * Steps one pixel at a time along the longer axis, which keeps the line connected, and rounds the
 * other coordinate: (0,0) to (4,2) passes through (1,1), (2,1) and (3,2).
 */
#include "second_engine/extraction/stages/digital_line.h"

#include <cstdlib>

namespace tevKNL {

std::vector<Point> lineThroughPoints(Point start, Point end) {
    const Point delta = end - start;
    const int steps = std::max(std::abs(delta.x), std::abs(delta.y));
    // Rounded to the nearest pixel, halves away from the start.
    const auto advance = [steps](int distance, int step) {
        const int pixels = imgStd::roundDiv(std::abs(distance) * step, steps);
        return distance < 0 ? -pixels : pixels;
    };
    std::vector<Point> line;
    for (int step = 0; step <= steps; ++step) {
        line.push_back(start + Point{advance(delta.x, step), advance(delta.y, step)});
    }
    return line;
}

}  // namespace tevKNL
