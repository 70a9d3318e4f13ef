#include "primary_engine/extraction/small_image/cross_section.h"

#include <algorithm>
#include <climits>

#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

uint8_t greyAt(Point p, const RowImage& ridges) { return ridges.contains(p) ? ridges[p] : kValley; }

/// Whether the section stays on dark ground from its middle to the point `index`.
bool staysOnRidge(const CrossSection& section, int index, int startGrey, const RowImage& ridges) {
    const auto [low, high] = std::minmax({index, section.points.size() / 2});
    for (int i = low + 1; i < high; ++i) {
        if (greyAt(section.points[i], ridges) > std::min(startGrey, 40)) return false;
    }
    return true;
}

}  // namespace

PixelLine bresenhamLine(Point from, Point to) {
    const Point size{std::abs(to.x - from.x), std::abs(to.y - from.y)};
    const Point sense{to.x < from.x ? -1 : 1, to.y < from.y ? -1 : 1};
    const Point straight = size.x >= size.y ? Point{sense.x, 0} : Point{0, sense.y};
    const auto [minor, major] = std::minmax(size.x, size.y);

    PixelLine line;
    Point p = from;
    int error = 2 * minor - major;
    for (int i = 0; i <= major; ++i) {
        line.append(p);
        const bool diagonal = error >= 0;
        p = p + (diagonal ? sense : straight);
        error += 2 * (diagonal ? minor - major : minor);
    }
    return line;
}

CrossSection crossSection(Point centre, int dir, SectionWidth width, const RowImage& ridges) {
    const bool wide = width == SectionWidth::kWide;
    const Point arm = stepAlong(wrapDir(dir - kQuarterTurn), wide ? 9 : 5);
    CrossSection section{bresenhamLine(centre + arm, centre - arm)};
    const int count = section.points.size();

    std::array<uint8_t, kMaxLinePoints> grey{};
    for (int i = 0; i < count; ++i) grey[i] = greyAt(section.points[i], ridges);
    if (wide) {
        for (int i = 2; i < count - 2; ++i) {
            const int sum = grey[i - 2] + 4 * grey[i - 1] + 6 * grey[i] + 4 * grey[i + 1] + grey[i + 2];
            section.profile[i] = static_cast<uint8_t>(sum / 16);
        }
    } else {
        for (int i = 1; i < count - 1; ++i)
            section.profile[i] = static_cast<uint8_t>((grey[i - 1] + 6 * grey[i] + grey[i + 1]) / 8);
    }
    return section;
}

int profileMinimumNear(Point position, const CrossSection& section, int margin) {
    const auto& profile = section.profile;
    int nearest = -1;
    int nearestDistance = INT_MAX;
    for (int i = margin + 1; i < section.points.size() - margin - 1; ++i) {
        if (profile[i] > profile[i - 1] || profile[i] > profile[i + 1]) continue;
        const int distance = squaredDistance(position, section.points[i]);
        if (distance > nearestDistance) continue;
        nearest = i;
        nearestDistance = distance;
    }
    return nearest;
}

std::optional<Point> recentre(Point position, int dir, const RowImage& ridges, const LabelMap* checkLabels) {
    const CrossSection wide = crossSection(position, dir, SectionWidth::kWide, ridges);
    if (const int index = profileMinimumNear(position, wide, 2); index >= 0) {
        const Point middle = wide.points[index];
        if (!ridges.contains(middle)) return std::nullopt;
        if (checkLabels != nullptr && (*checkLabels)[middle] == kUntraced) return middle;
        const int shift = std::abs(index - wide.points.size() / 2);
        if (shift <= 2 || (shift == 3 && staysOnRidge(wide, index, greyAt(position, ridges), ridges)))
            return middle;
    }

    // The strong smoothing of the wide section can merge a thin ridge into its neighbour.
    const CrossSection narrow = crossSection(position, dir, SectionWidth::kNarrow, ridges);
    const int index = profileMinimumNear(position, narrow, 1);
    if (index < 0 || !ridges.contains(narrow.points[index])) return std::nullopt;
    return narrow.points[index];
}

}  // namespace primary::small_image
