#include "primary_engine/extraction/small_image/ridge_density.h"

#include <algorithm>

#include "primary_engine/common/vector_math.h"
#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

/// The first `Count` pixels on the ray from `origin` where the image changes into `value`.
template <int Count>
common::BoundedList<Point, Count> edgesInto(uint8_t value, Point origin, int dir, const RowImage& binary) {
    common::BoundedList<Point, Count> edges;
    uint8_t previous = binary[origin];
    for (int length = 1; !edges.full(); ++length) {
        const Point p = origin + stepAlong(dir, length);
        if (!binary.contains(p)) break;
        if (binary[p] == value && previous != value) edges.append(p);
        previous = binary[p];
    }
    return edges;
}

/// Whether the ridges around `sample` lie inside the finger and away from the points where they bend.
bool isPlainArea(Point sample, const RowImage& field, const SgPointSet& points) {
    constexpr int kReach = 15;
    if (!field.contains(sample, kReach)) return false;
    for (const int dy : {-kReach, 0, kReach}) {
        for (const int dx : {-kReach, 0, kReach}) {
            if (field[sample + Point{dx, dy}] == kBackground) return false;
        }
    }
    return std::ranges::none_of(points.positions(), [&](Point p) {
        return std::abs(p.x - sample.x) < kReach && std::abs(p.y - sample.y) < kReach;
    });
}

int meanPeriodAround(Point centre, int spacing, const RowImage& binary, const RowImage& field,
                     const SgPointSet& points) {
    int sum = 0;
    int count = 0;
    for (const int dy : {-spacing, 0, spacing}) {
        for (const int dx : {-spacing, 0, spacing}) {
            const Point sample = centre + Point{dx, dy};
            const int period = isPlainArea(sample, field, points) ? ridgePeriodAt(sample, binary, field) : 0;
            sum += period;
            count += period != 0;
        }
    }
    return count == 0 ? 0 : sum / count;
}

}  // namespace

int ridgePeriodAt(Point point, const RowImage& binary, const RowImage& field) {
    // Edges of one kind lie whole periods apart: the one next to the point, three beyond it and three behind.
    const int across = (field[point] + kQuarterTurn) % kHalfTurn;
    const uint8_t own = binary[point];
    const auto ahead = edgesInto<4>(own == kRidge ? kValley : kRidge, point, across, binary);
    if (ahead.empty()) return 0;
    const auto behind = edgesInto<3>(own, point, oppositeDir(across), binary);
    const int periods = ahead.size() - 1 + behind.size();
    if (periods == 0) return 0;
    return roundDistance(ahead.back(), behind.empty() ? ahead[0] : behind.back()) * 6 / periods;
}

int measureRidgeDensity(const RowImage& binary, const RowImage& field, const SgPointSet& points) {
    const int spacing = field.width() / 4;
    Point centre = centreOf(field);
    int period = 0;
    do {
        period = meanPeriodAround(centre, spacing, binary, field, points);
        centre.y += 30;
    } while (period == 0 && centre.y + spacing < field.height());
    return std::min(period, 120);
}

}  // namespace primary::small_image
