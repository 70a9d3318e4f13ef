#include "primary_engine/extraction/small_image/core_traces.h"

#include <algorithm>
#include <optional>

#include "primary_engine/common/vector_math.h"
#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

/// Traces move in 64ths of a pixel.
constexpr int kSubpixels = 64;

/// A trace's first points still circle the core and say little about its course.
constexpr int kLeadIn = 10;

/// The shortest whole number of pixels along `dir` that spans a pixel in one axis.
Point subpixelStep(int dir) {
    for (int length = kSubpixels;; length += kSubpixels) {
        const Point step = stepAlong(dir, length);
        if (std::max(std::abs(step.x), std::abs(step.y)) >= kSubpixels) return step;
    }
}

/// The end of a trace that has come back to its core.
TraceEnd endOfReturn(const Trace& trace, const Core& core, bool isOdd) {
    if (trace.size() <= kLeadIn) return TraceEnd::kClosed;
    const int bearing = wrapDir(lineDir(core.position, trace[trace.size() - 3]) - core.dir);
    const bool behindCore = dirDiff(bearing, 0) > kQuarterTurn;
    return behindCore && (bearing < kHalfTurn) == isOdd ? TraceEnd::kSpiral : TraceEnd::kClosed;
}

struct TraceOrigin {
    Core core;
    Point start;
    bool isOnlyCore = false;
};

TraceEnd followFlow(const TraceOrigin& origin, bool isOdd, const RowImage& field, Trace& trace) {
    const Core& core = origin.core;
    int dir = wrapDir(isOdd ? core.dir + kQuarterTurn : core.dir - kQuarterTurn);
    const Point first = origin.start + stepAlong(dir, 5);
    Point position{first.x * kSubpixels, first.y * kSubpixels};
    bool hasLeftCore = false;
    for (;;) {
        position = position + subpixelStep(dir);
        const Point pixel{position.x >> 6, position.y >> 6};
        if (!field.contains(pixel) || !hasOrientation(field[pixel])) return TraceEnd::kOpen;
        if (trace.contains(pixel))
            return origin.isOnlyCore && trace.size() > kLeadIn ? TraceEnd::kClosed : TraceEnd::kOpen;
        trace.append(pixel);
        if (trace.full()) return TraceEnd::kOpen;

        const int offAxis = dirDiff(lineDir(core.position, pixel), core.dir);
        const int reach = squaredDistance(core.position, pixel);
        hasLeftCore = hasLeftCore || (offAxis < kQuarterTurn && reach > 25 * 25);
        if (hasLeftCore && (offAxis > 110 || reach < 20 * 20)) return endOfReturn(trace, core, isOdd);

        const int last = trace.size() - 1;
        const int orientation = field[pixel];
        if (trace.size() > 20 && ortDiff(orientation, field[trace[last - 1]]) > 45) return TraceEnd::kBroken;
        const int course = lineDir(last < 7 ? origin.start : trace[last - 7], pixel);
        if (trace.size() > kLeadIn && ortDiff(orientation, ortOfDir(course)) > 45) return TraceEnd::kBroken;
        dir = alongOrientation(orientation, course);
    }
}

Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

/// Where a trace crosses the line midway between two cores, as a signed distance from their midpoint.
std::optional<int> bisectorCrossing(const Trace& trace, Point firstCore, Point secondCore) {
    const Point middle = midpoint(firstCore, secondCore);
    const Point axis = secondCore - firstCore;
    const int axisLength = roundDistance(firstCore, secondCore);
    int nearest = -1;
    int nearestDistance = 10;
    for (int i = 0; i < trace.size() && nearestDistance > 0 && (nearest < 0 || i <= nearest + 3); ++i) {
        const int distance = std::abs(dot(trace[i] - middle, axis)) / axisLength;
        if (distance >= nearestDistance) continue;
        nearest = i;
        nearestDistance = distance;
    }
    if (nearest < 0) return std::nullopt;

    const int positiveSide = wrapDir(lineDir(firstCore, secondCore) + kQuarterTurn);
    const int distance = roundDistance(middle, trace[nearest]);
    return dirDiff(lineDir(middle, trace[nearest]), positiveSide) <= kQuarterTurn ? distance : -distance;
}

bool passOnEitherSide(const Trace& even, const Trace& odd, Point core, Point delta) {
    if (even.size() <= 20 || odd.size() <= 20) return false;
    const int shorterReach = std::min(roundDistance(core, even.back()), roundDistance(core, odd.back()));
    const auto sideOf = [&](const Trace& trace) {
        return sideOfLine(core, delta, {trace.begin() + kLeadIn, trace.end()});
    };
    return roundDistance(core, delta) < shorterReach && sideOf(even) * sideOf(odd) < 0;
}

}  // namespace

TracedRidges traceFromCores(SgPointSet& points, const RowImage& field) {
    const bool isOnlyCore = points.cores.size() == 1;
    // A wider arc keeps the traces clear of a delta that lies close by.
    const bool deltaIsClose = isOnlyCore && points.deltas.size() == 1 &&
                              squaredDistance(points.cores[0].position, points.deltas[0]) < 50 * 50;
    TracedRidges ridges;
    for (int i = 0; i < points.cores.size(); ++i) {
        Core& core = points.cores[i];
        const TraceOrigin origin{core, core.position - stepAlong(core.dir, deltaIsClose ? 8 : 4), isOnlyCore};
        Trace& even = ridges.traces[2 * i];
        Trace& odd = ridges.traces[2 * i + 1];
        for (const TraceEnd end :
             {followFlow(origin, false, field, even), followFlow(origin, true, field, odd)}) {
            if (end != TraceEnd::kOpen) ridges.end = end;
        }

        const int shared = std::min({even.size(), odd.size(), 31});
        if (shared >= 15) core.dir = lineDir(origin.start, midpoint(even[shared - 1], odd[shared - 1]));
    }
    return ridges;
}

bool coreBisectorTest(const SgPointSet& points, const TracedRidges& ridges) {
    const Point firstCore = points.cores[0].position;
    const Point secondCore = points.cores[1].position;
    if (firstCore == secondCore) return true;

    std::array<std::optional<int>, 4> crossings;
    for (int i = 0; i < 4; ++i) crossings[i] = bisectorCrossing(ridges.traces[i], firstCore, secondCore);
    const auto gap = [&](int i, int j) { return std::abs(*crossings[i] - *crossings[j]); };
    const bool evensCross = crossings[0] && crossings[2];
    const bool oddsCross = crossings[1] && crossings[3];
    if (!evensCross) return !oddsCross || gap(1, 3) >= 10;
    if (!oddsCross) return gap(0, 2) >= 10;

    const auto [firstLow, firstHigh] = std::minmax(*crossings[0], *crossings[1]);
    const auto [secondLow, secondHigh] = std::minmax(*crossings[2], *crossings[3]);
    if (firstHigh < secondLow || secondHigh < firstLow) return false;
    const int narrowerPair = std::min(gap(0, 1), gap(2, 3));
    const int leastGap = narrowerPair / (roundDistance(firstCore, secondCore) > 80 ? 2 : 3);
    return std::min(gap(0, 2), gap(1, 3)) >= leastGap;
}

bool tracesPassDelta(const TracedRidges& ridges, Point core, Point delta) {
    const auto touchesDelta = [&](Point p) { return squaredDistance(p, delta) < 215; };
    const Trace& even = ridges.traces[0];
    const Trace& odd = ridges.traces[1];
    return passOnEitherSide(even, odd, core, delta) || std::ranges::any_of(even, touchesDelta) ||
           std::ranges::any_of(odd, touchesDelta);
}

int sideOfLine(Point from, Point to, std::span<const Point> points) {
    const Point leftwards{to.y - from.y, from.x - to.x};
    if (std::ranges::all_of(points, [&](Point p) { return dot(p - from, leftwards) < 0; })) return -1;
    if (std::ranges::all_of(points, [&](Point p) { return dot(p - from, leftwards) > 0; })) return 1;
    return 0;
}

int distToTrace0(const TracedRidges& ridges, Point point) {
    int nearest = 512 * 512;
    for (const Point p : ridges.traces[0]) nearest = std::min(nearest, squaredDistance(p, point));
    return roundSqrt(nearest);
}

int traceDivergeIndex(const TracedRidges& ridges) {
    const Trace& trace = ridges.traces[1];
    for (int i = kLeadIn; i < trace.size(); ++i) {
        if (distToTrace0(ridges, trace[i]) < 15) return i;
    }
    return kTracesStayApart;
}

}  // namespace primary::small_image
