#include "second_engine/extraction/stages/ridge_count.h"

#include <cstdlib>

#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/digital_line.h"
#include "second_engine/extraction/stages/tracing.h"

namespace tevKNL {

std::array<Point, 2> sideOffsets(Point from, Point to) {
    const Point delta = to - from;
    if (delta == Point{}) return {};
    if (std::abs(delta.x) < std::abs(delta.y)) return {{{-1, 0}, {1, 0}}};
    if (std::abs(delta.x) > std::abs(delta.y)) return {{{0, -1}, {0, 1}}};
    return {{{0, delta.y > 0 ? 1 : -1}, {delta.x > 0 ? 1 : -1, 0}}};
}

int ridgeCountBetween(ConstImage skeleton, Image scratch, Point from, Point to) {
    imgStd::CImgProc imgProc{skeleton.rows(), skeleton.cols()};
    imgProc.SetROI({.left = std::max(std::min(from.x, to.x) - 1, 0),
                    .top = std::max(std::min(from.y, to.y) - 1, 0),
                    .right = std::min(std::max(from.x, to.x) + 2, skeleton.cols()),
                    .bottom = std::min(std::max(from.y, to.y) + 2, skeleton.rows())});
    imgProc.CopyROI(skeleton, scratch);

    // A ridge is filled in as it is counted, so that it counts once however often the line touches it.
    constexpr uint8_t kCounted = 2;
    const auto isUncounted = [&](Point point) { return labelAt(scratch, point) == kPlainRidge; };
    const auto fill = [&](Point point) { imgProc.FloodFill(scratch, point.y, point.x, kCounted); };

    const std::array<Point, 2> sides = sideOffsets(from, to);
    int count = 0;
    for (const Point point : lineThroughPoints(from, to)) {
        if (isUncounted(point)) {
            fill(point);
            ++count;
        } else if (labelAt(scratch, point) == kNoRidge && isUncounted(point + sides[0]) &&
                   isUncounted(point + sides[1])) {
            fill(point + sides[0]);
            fill(point + sides[1]);
            ++count;
        }
    }
    return count;
}

}  // namespace tevKNL
