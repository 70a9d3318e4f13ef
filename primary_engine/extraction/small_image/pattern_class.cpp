#include "primary_engine/extraction/small_image/pattern_class.h"

#include <algorithm>
#include <optional>

#include "primary_engine/common/vector_math.h"
#include "primary_engine/extraction/small_image/core_traces.h"
#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

PatternClass classOfTwoCores(const SgPointSet& points, const TracedRidges& ridges) {
    if (std::ranges::any_of(ridges.traces, [](const Trace& trace) { return trace.size() < 10; }))
        return kIrregular;

    // The cores of a whorl point along the line that joins them.
    const int axis = ortOfDir(lineDir(points.cores[0].position, points.cores[1].position));
    int offAxis = 0;
    for (const Core& core : points.cores) offAxis += ortDiff(ortOfDir(core.dir), axis);
    return offAxis < 34 && coreBisectorTest(points, ridges) ? kWhorl : kDoubleLoop;
}

/// The end of a trace as its core sees it.
struct Arm {
    Point end;
    int reach = 0;
    int spread = 0;  ///< 0..239 from the core's direction, turning to the side where the trace set out.

    [[nodiscard]] int offAxis() const { return dirDiff(spread, 0); }
};

/// Decides between the patterns whose two traces run far from a single core without coming back.
class OpenPattern {
public:
    OpenPattern(const SgPointSet& points, const TracedRidges& ridges)
        : m_ridges{ridges},
          m_core{points.cores[0]},
          m_even{armOf(ridges.traces[0], -1)},
          m_odd{armOf(ridges.traces[1], 1)} {
        if (!points.deltas.empty()) m_delta = points.deltas[0];
    }

    [[nodiscard]] PatternClass classify() const {
        const int span = roundDistance(m_even.end, m_odd.end);
        const int opening = dirDiff(wrapDir(-m_even.spread), m_odd.spread);
        const int shorter = std::min(m_even.reach, m_odd.reach);
        const int longer = std::max(m_even.reach, m_odd.reach);

        // The traces fall away on both sides.
        const auto slopes = [](const Arm& arm) { return arm.spread > 20 && arm.spread < 60; };
        if (span > 80 && opening > 50 && slopes(m_even) && slopes(m_odd)) return kArch;

        // Where the delta lies.
        if (deltaIsAhead()) {
            if (dirDiff(deltaBearing(), 0) < 10) return kArch;
            if (roundDistance(m_core.position, *m_delta) >= 215) return kWhorl;
            if (tracesPassDelta(m_ridges, m_core.position, *m_delta)) return kArch;
        } else if (m_delta && longer < 120) {
            return kWhorl;
        }

        // The traces are too short, or too close together, to tell a side.
        if (shorter < 50) return kUndecided;
        if (tracesMeetWithin(roundSqrt(shorter) - 20)) return kWhorl;
        const int tolerance = std::clamp(5 + (200 - longer) / 30, 5, 10);
        if (longer < 100 && (span < 16 || opening < tolerance / 2)) return kUndecided;

        return classOfLoop();
    }

private:
    [[nodiscard]] Arm armOf(const Trace& trace, int side) const {
        const Point end = trace.back();
        return {end, roundDistance(m_core.position, end),
                wrapDir(side * (lineDir(m_core.position, end) - m_core.dir))};
    }

    [[nodiscard]] int deltaBearing() const {
        return wrapDir(lineDir(m_core.position, *m_delta) - m_core.dir);
    }
    [[nodiscard]] bool deltaIsAhead() const { return m_delta && dirDiff(deltaBearing(), 0) <= 80; }

    [[nodiscard]] bool tracesMeetWithin(int distance) const {
        const int index = traceDivergeIndex(m_ridges);
        return index != kTracesStayApart &&
               roundDistance(m_core.position, m_ridges.traces[1][index]) < distance;
    }

    /// A loop leans to the side to which one trace crosses over, or else away from its delta.
    [[nodiscard]] PatternClass classOfLoop() const {
        const PatternClass byDelta = !deltaIsAhead()              ? kUndecided
                                     : deltaBearing() < kHalfTurn ? kRightLoop
                                                                  : kLeftLoop;
        if (byDelta != kRightLoop && hasCrossed(m_even)) return classOfLean(m_even, m_odd, kLeftLoop);
        if (byDelta != kLeftLoop && hasCrossed(m_odd)) return classOfLean(m_odd, m_even, kRightLoop);
        return byDelta != kUndecided && endsBeyondDelta(m_even) && endsBeyondDelta(m_odd) ? byDelta
                                                                                          : kUndecided;
    }

    static bool hasCrossed(const Arm& arm) { return arm.spread == 0 || arm.spread > kHalfTurn; }

    static PatternClass classOfLean(const Arm& crossed, const Arm& outer, PatternClass loop) {
        if (crossed.offAxis() > 10 && outer.offAxis() > 70) return kDoubleLoop;
        if (outer.offAxis() < 4) return kWhorl;
        return outer.offAxis() >= 15 || outer.reach > 80 ? loop : kUndecided;
    }

    /// Seen from the end of the arm, the core and the delta lie less than a right angle apart.
    [[nodiscard]] bool endsBeyondDelta(const Arm& arm) const {
        return dot(*m_delta - arm.end, m_core.position - arm.end) > 0;
    }

    const TracedRidges& m_ridges;
    Core m_core;
    Arm m_even;
    Arm m_odd;
    std::optional<Point> m_delta;
};

PatternClass classOfOneCore(const SgPointSet& points, const TracedRidges& ridges) {
    const Trace& even = ridges.traces[0];
    const Trace& odd = ridges.traces[1];
    const int longTraces = (even.size() >= 40) + (odd.size() >= 40);
    if (ridges.end == TraceEnd::kOpen) {
        if (longTraces < 2) return kUndecided;
        return points.deltas.size() == 2 ? kWhorl : OpenPattern{points, ridges}.classify();
    }

    const auto isNearCore = [&](Point p) { return squaredDistance(p, points.cores[0].position) < 50 * 50; };
    if (longTraces == 0) return kIrregular;
    if (longTraces == 2 && std::ranges::all_of(even, isNearCore) && std::ranges::all_of(odd, isNearCore))
        return kTightWhorl;
    if (ridges.end == TraceEnd::kSpiral) return longTraces == 2 ? kDoubleLoop : kTightWhorl;
    return ridges.end == TraceEnd::kClosed ? kWhorl : kIrregular;
}

}  // namespace

PatternClass classifyPattern(TaggedFtrSet& record, SgPointSet& points, const RowImage& field) {
    record.refX = record.refY = {};
    if (points.cores.empty()) return kNoCore;
    const bool hasTwoCores = points.cores.size() == 2;
    if (hasTwoCores && squaredDistance(points.cores[0].position, points.cores[1].position) < 50 * 50)
        return kTightWhorl;

    const TracedRidges ridges = traceFromCores(points, field);
    for (size_t i = 0; i < ridges.traces.size(); ++i) {
        if (ridges.traces[i].empty()) continue;
        record.refX[i] = static_cast<uint16_t>(ridges.traces[i].back().x);
        record.refY[i] = static_cast<uint16_t>(ridges.traces[i].back().y);
    }
    return hasTwoCores ? classOfTwoCores(points, ridges) : classOfOneCore(points, ridges);
}

}  // namespace primary::small_image
