#include "primary_engine/extraction/small_image/singular_direction.h"

#include <algorithm>
#include <optional>

#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

constexpr int kCircleRadius = 30;

/// The orientation at `offset` from `point`, or nearer by where the circle leaves the finger.
std::optional<int> orientationOnCircle(Point point, Point offset, const RowImage& field) {
    const auto isUsable = [&](Point p) { return field.contains(p) && hasOrientation(field[p]); };
    const Point far = point + offset;
    if (isUsable(far)) return field[far];

    // A gap towards the middle of the image is damage, not the edge of the finger.
    if (dirDiff(lineDir(point, centreOf(field)), lineDir(point, far)) < 45) return std::nullopt;
    const Point close = point + Point{offset.x / 4, offset.y / 4};
    if (isUsable(close)) return field[close];
    return std::nullopt;
}

/// 0 where the ridges run outwards, 60 where they follow the circle.
std::optional<CrossingProfile> crossingProfile(Point point, const RowImage& field) {
    CrossingProfile profile{};
    for (int dir = 0; dir < kHalfTurn; ++dir) {
        const Point offset = stepAlong(dir, kCircleRadius);
        const std::optional<int> ahead = orientationOnCircle(point, offset, field);
        const std::optional<int> behind = orientationOnCircle(point, Point{} - offset, field);
        if (!ahead || !behind) return std::nullopt;
        profile[dir] = ortDiff(*ahead, dir);
        profile[dir + kHalfTurn] = ortDiff(*behind, dir);
    }
    return profile;
}

CrossingProfile sumsOfFive(const CrossingProfile& profile) {
    CrossingProfile sums{};
    for (int dir = 0; dir < kFullTurn; ++dir) {
        for (int turn = -2; turn <= 2; ++turn) sums[dir] += profile[wrapDir(dir + turn)];
    }
    return sums;
}

/// The high zones of a profile, and the valley between the first two in steps from where the walk began.
struct HighZones {
    int count = 0;
    int valleyBegin = 0;
    int valleyEnd = 0;
};

/// A zone begins above `high` and lasts until the profile falls below `low`.
HighZones findHighZones(const CrossingProfile& smoothed, int start, int low, int high) {
    HighZones zones;
    bool inZone = false;
    for (int step = 0; step < kFullTurn; ++step) {
        const int value = smoothed[wrapDir(start + step)];
        if (!inZone && value > high) {
            inZone = true;
            if (++zones.count == 2) zones.valleyEnd = step;
        } else if (inZone && value < low) {
            inZone = false;
            if (zones.count == 1) zones.valleyBegin = step;
        }
    }
    return zones;
}

int bottomOfValley(const CrossingProfile& smoothed, int start, const HighZones& zones) {
    int bottom = wrapDir(start + zones.valleyBegin);
    for (int step = zones.valleyBegin; step < zones.valleyEnd; ++step) {
        const int dir = wrapDir(start + step);
        if (smoothed[dir] < smoothed[bottom]) bottom = dir;
    }
    return bottom;
}

/// How many steps of `sense` (1 or -1) it takes to climb out of the valley at `lowest`; 0 when it never does.
int stepsOutOfValley(const CrossingProfile& smoothed, int lowest, int sense) {
    for (int steps = 1; steps < kFullTurn; ++steps) {
        if (smoothed[wrapDir(lowest + sense * steps)] > 80) return steps;
    }
    return 0;
}

}  // namespace

int combineDirections(const CrossingProfile& smoothed, int lowest, int secondLowest) {
    if (secondLowest >= 0)
        return dirDiff(lowest, secondLowest) <= 50 ? meanDir(lowest, secondLowest) : kNotSingular;
    return wrapDir(lowest +
                   (stepsOutOfValley(smoothed, lowest, 1) - stepsOutOfValley(smoothed, lowest, -1)) / 2);
}

int singularDirection(Point point, const RowImage& field) {
    const std::optional<CrossingProfile> profile = crossingProfile(point, field);
    if (!profile) return kNotSingular;

    const CrossingProfile smoothed = sumsOfFive(*profile);
    const int lowest = static_cast<int>(std::ranges::min_element(smoothed) - smoothed.begin());
    const int bottom = smoothed[lowest];
    const int top = std::ranges::max(smoothed);
    const int third = (top - bottom) / 3;
    if (third < 10) return kNotSingular;

    HighZones zones = findHighZones(smoothed, lowest, bottom + third, top - third);
    // Where the ridges follow the circle all the way round, three zones are only ripples on a whorl.
    if (zones.count == 3 && bottom > 200) zones.count = 1;
    if (zones.count == 3 && zones.valleyEnd - zones.valleyBegin <= 60) return kDeltaLike;
    if (zones.count >= 3) return kNotSingular;

    const int secondLowest = zones.count == 2 ? bottomOfValley(smoothed, lowest, zones) : -1;
    const int dir = combineDirections(smoothed, lowest, secondLowest);
    // Behind a core the ridges must curve around it.
    return dir != kNotSingular && (*profile)[oppositeDir(dir)] >= 20 ? dir : kNotSingular;
}

}  // namespace primary::small_image
