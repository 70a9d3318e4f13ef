#include "primary_engine/extraction/small_image/coverage.h"

#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

Point centreOfPattern(const SgPointSet& points, const RowImage& field) {
    const auto positions = points.positions();
    if (positions.empty()) return centreOf(field);
    Point sum;
    for (const Point p : positions) sum = sum + p;
    return {sum.x / positions.size(), sum.y / positions.size()};
}

bool isOnRimOfTrack(Point p, const LabelMap& labels) {
    int untraced = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) untraced += labels[p + Point{dx, dy}] == kUntraced;
    }
    return untraced > 0 && untraced < 9;
}

}  // namespace

int measureCoverage(const SgPointSet& points, const RowImage& field, const LabelMap& labels) {
    constexpr int kReach = 63;
    const Point centre = centreOfPattern(points, field);
    const Point begin{std::max(centre.x - kReach, 1), std::max(centre.y - kReach, 1)};
    const Point end{std::min(centre.x + kReach, field.width() - 2),
                    std::min(centre.y + kReach, field.height() - 2)};
    int area = 0;
    int rim = 0;
    for (int y = begin.y; y < end.y; ++y) {
        for (int x = begin.x; x < end.x; ++x) {
            if (!hasOrientation(field[y][x])) continue;
            ++area;
            rim += isOnRimOfTrack({x, y}, labels);
        }
    }
    return area == 0 ? 0 : 255 * rim / area;
}

}  // namespace primary::small_image
