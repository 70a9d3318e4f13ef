/*
 * Builds orientation fields from chosen cores and deltas and checks that the same points, their
 * directions and the pattern class come back out. Classification takes the points found in the
 * field, so the order is field, singular points, class, and a failure in the search stops the case
 * before the later checks. The last two tests take single steps on their own: the direction at a
 * core, and the two ridge traces that start at it and may pass a delta.
 */
#include <gmock/gmock.h>

#include "primary_engine/extraction/small_image/core_traces.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/pattern_class.h"
#include "primary_engine/extraction/small_image/singular_direction.h"
#include "primary_engine/extraction/small_image/singular_points.h"
#include "tests/primary_engine/extraction/small_image/drawing.h"

namespace primary::small_image {
namespace {

using Points = std::vector<Point>;

/// The smoothest field with these singular points that is level far away.
RowImage fieldWith(const Points& cores, const Points& deltas) {
    // Sums the angle around each core and subtracts it for each delta; half of that sum is the
    // orientation, so one trip around a core turns it by half a turn. The fractions keep both
    // arguments of atan2 from being zero at the point itself.
    return drawn(320, 360, [&](int x, int y) {
        double doubled = 0;
        for (const Point p : cores) doubled += std::atan2(y - p.y + 0.4, x - p.x + 0.3);
        for (const Point p : deltas) doubled -= std::atan2(y - p.y + 0.4, x - p.x + 0.3);
        // Multiplying by a quarter turn over pi halves the angle and changes the unit in one step.
        // Each point adds at most 60 units either way, so with four points the sum stays above
        // -240, and the added 480 keeps the remainder from being negative. The jump of atan2 at pi
        // is 120 units and vanishes in the remainder.
        return (std::lround(doubled * kQuarterTurn / std::numbers::pi) + 2 * kFullTurn) % kHalfTurn;
    });
}

TEST(SmallImagePattern, FindsTheSingularPointsAndTheClassOfEachKindOfFinger) {
    struct Case {
        const char* name;
        Points cores;
        Points deltas;
        Points unseenDeltas;
        PatternClass expected;
    };
    const std::vector<Case> cases{
        {"plain arch", {}, {}, {}, kNoCore},
        {"tented arch", {{163, 123}}, {{163, 203}}, {}, kArch},
        {"left loop", {{163, 123}}, {{251, 251}}, {}, kLeftLoop},
        {"right loop", {{163, 123}}, {{75, 251}}, {}, kRightLoop},
        {"straight loop without its delta", {{163, 123}}, {}, {{500, 500}}, kUndecided},
        {"loop at the edge", {{163, 307}}, {}, {{163, 900}}, kUndecided},
        {"tight whorl", {{163, 139}, {163, 179}}, {{51, 291}, {275, 291}}, {}, kTightWhorl},
        {"long whorl", {{163, 115}, {163, 195}}, {{51, 307}, {275, 307}}, {}, kWhorl},
        {"double loop", {{133, 131}, {193, 187}}, {}, {{-300, 700}, {200, 900}}, kDoubleLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points deltas = c.deltas;
        // Deltas outside the picture still bend the field, but the search must not report them.
        deltas.insert(deltas.end(), c.unseenDeltas.begin(), c.unseenDeltas.end());
        const RowImage field = fieldWith(c.cores, deltas);

        SgPointSet points = findSingularPoints(field);
        ASSERT_EQ(points.cores.size(), std::ssize(c.cores));
        ASSERT_EQ(points.deltas.size(), std::ssize(c.deltas));
        const auto isOneOf = [](Point p, const Points& all) {
            return std::ranges::any_of(all, [&](Point each) { return squaredDistance(p, each) <= 5 * 5; });
        };
        for (const Core& core : points.cores) EXPECT_TRUE(isOneOf(core.position, c.cores));
        for (const Point delta : points.deltas) EXPECT_TRUE(isOneOf(delta, c.deltas));

        TaggedFtrSet record;
        // A value that no expected result contains, so that entries cleared by the classifier
        // differ from entries it never touched.
        record.refY.fill(99);
        EXPECT_EQ(+classifyPattern(record, points, field), +c.expected);
        // Each core fills two entries and the others become 0. One core leaves 2 zeros, two cores
        // leave none, and no core or a tight whorl leaves 4.
        const int traces = c.expected == kTightWhorl ? 0 : 2 * points.cores.size();
        EXPECT_EQ(std::ranges::count(record.refY, 0), 4 - traces);
        if (c.cores.size() == 1) {
            EXPECT_LT(dirDiff(points.cores[0].dir, kQuarterTurn), 40) << "the loop opens downwards";
        }
    }
}

TEST(SingularDirection, ToleratesTheEdgeOfTheFingerButNoGapTowardsItsMiddle) {
    const Point core{163, 100};
    const auto directionWithGapAt = [&](Point corner) {
        RowImage field = fieldWith({core}, {{163, 900}});
        paint(field, corner, {20, 20}, kBackground);
        return singularDirection(core, field);
    };
    // The gap covers rows 60 to 79, above the core and away from the middle of the field. The next
    // one covers rows 120 to 139, on the side where the loop opens.
    EXPECT_NEAR(directionWithGapAt({153, 60}), kQuarterTurn, 2);
    EXPECT_EQ(directionWithGapAt({153, 120}), kNotSingular);
}

TEST(TracesPassDelta, NeedsATraceOnEachSideThatReachesBeyondIt) {
    TracedRidges ridges;
    // Two upright traces, 40 pixels to either side of the core, that end at row 198. A delta at
    // row 260 is therefore beyond both, and one at column 160 has both on the same side.
    for (int i = 0; i < 50; ++i) {
        ridges.traces[0].append({140, 100 + 2 * i});
        ridges.traces[1].append({60, 100 + 2 * i});
    }
    const Point core{100, 100};
    EXPECT_TRUE(tracesPassDelta(ridges, core, {100, 160}));
    EXPECT_FALSE(tracesPassDelta(ridges, core, {100, 260}));
    EXPECT_FALSE(tracesPassDelta(ridges, core, {160, 160}));
    EXPECT_TRUE(tracesPassDelta(ridges, core, {154, 160})) << "the trace runs into it";

    EXPECT_EQ(traceDivergeIndex(ridges), kTracesStayApart);
    // Only 10 pixels from the last point of the other trace. The points before it took indexes 0
    // to 49, so the answer is 50.
    ridges.traces[1].append({130, 198});
    EXPECT_EQ(traceDivergeIndex(ridges), 50);
}

}  // namespace
}  // namespace primary::small_image
