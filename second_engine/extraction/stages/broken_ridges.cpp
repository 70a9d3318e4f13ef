#include "second_engine/extraction/stages/broken_ridges.h"

#include "second_engine/extraction/stages/digital_line.h"
#include "second_engine/extraction/stages/tracing.h"

namespace tevKNL {
namespace {

constexpr int kMaxGap = 15;

/// [gap in pixels]: how nearly (120 is exactly) a ridge must run away from the other side of the gap.
constexpr std::array<int, kMaxGap + 1> kMinStraightness{92, 92, 92,  93,  93,  93,  94,  95,
                                                        96, 98, 100, 102, 103, 104, 105, 105};

bool faceEachOther(const RawMinu& a, const RawMinu& b) {
    const int squared = squaredGap(a.position(), b.position());
    // A ridge ending points into its ridge, so the two ends of a break point away from each other.
    if (squared > kMaxGap * kMaxGap || foldedDifference(a.direction, b.direction) < 98) return false;

    const int towardsB = directionTowards(a.position(), b.position());
    const int towardsA = imgStd::wrapDirection(towardsB + kHalfTurn);
    const int minStraightness = kMinStraightness[imgStd::intSqrt(squared)];
    return foldedDifference(a.direction, towardsB) >= minStraightness &&
           foldedDifference(b.direction, towardsA) >= minStraightness;
}

}  // namespace

void connectBrokenRidge(Image skeleton, RawMinuList& list) {
    const std::span<RawMinu> entries = list.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        RawMinu& a = entries[i];
        if (!a.isEnding()) continue;
        for (RawMinu& b : entries.subspan(i + 1)) {
            if (!b.isEnding() || !faceEachOther(a, b)) continue;
            for (const Point point : lineThroughPoints(a.position(), b.position())) {
                skeleton[point.y][point.x] = kPlainRidge;
            }
            a.markDeleted();
            b.markDeleted();
        }
    }
}

}  // namespace tevKNL
