#pragma once

#include <array>
#include <span>

#include "common/bounded_list.h"
#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/small_image/singular_points.h"

/// The flow lines on both sides of a core, and what their course says about the pattern.
namespace primary::small_image {

/// Points up to two pixels apart, from the core outwards.
using Trace = common::BoundedList<Point, 96>;

/// Why a trace ended.
enum class TraceEnd {
    kOpen,    ///< It left the finger or reached its full length.
    kClosed,  ///< It came back to the core.
    kSpiral,  ///< It came back on the side where it set out.
    kBroken,  ///< The orientation jumped under it.
};

struct TracedRidges {
    /// Traces 0 and 1 belong to the first core, 2 and 3 to the second. The even ones set out a quarter turn
    /// before the direction of their core, the odd ones a quarter turn after it.
    std::array<Trace, 4> traces;
    TraceEnd end = TraceEnd::kOpen;  ///< Of the last trace that did not end openly.
};

/// Follows the orientation both ways from just behind each core, and turns the core to point between the
/// two traces.
TracedRidges traceFromCores(SgPointSet& points, const RowImage& field);

/// Whether the traces of two cores cross the line midway between them as those of a whorl do: the two pairs
/// overlap there, but no trace runs together with its counterpart.
bool coreBisectorTest(const SgPointSet& points, const TracedRidges& ridges);

/// Whether traces 0 and 1 pass `delta` on either side, as in a tented arch, or one of them runs into it.
bool tracesPassDelta(const TracedRidges& ridges, Point core, Point delta);

/// 1 when all `points` lie to the left of the line as it runs from `from` to `to` on the screen, -1 when all
/// lie to its right, else 0.
int sideOfLine(Point from, Point to, std::span<const Point> points);

/// The distance from `point` to the nearest point of trace 0, at most 512.
int distToTrace0(const TracedRidges& ridges, Point point);

constexpr int kTracesStayApart = 1000;

/// The first point of trace 1, from index 10 on, that lies within 15 pixels of trace 0, or kTracesStayApart.
int traceDivergeIndex(const TracedRidges& ridges);

}  // namespace primary::small_image
