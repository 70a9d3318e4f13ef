#pragma once

#include <span>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/ftr_set.h"

/// Cores and deltas: found on the block grid, then placed to the pixel.
namespace primary {

/// Singular points whose positions count blocks, and which have no direction yet.
using BlockSingularList = FtrSingularPoints;

/// How many half turns the orientation makes on the way around `ring`: 1 around a core, -1 around a delta. A
/// step of exactly a quarter turn could have gone either way, and gives 0.
int poincareIndex(std::span<const uint8_t> ring);

/// The first eight blocks around which a near and a far ring of foreground blocks turn the same way.
BlockSingularList blockSingularPoints(const RowImage& blockOrientations);

/// Replaces `points` by one point for each group of touching blocks of one type, at the pixel of greatest
/// orientationVariation. `field` has no mask yet.
void refineSingularPoints(const RowImage& field, const BlockSingularList& blocks, FtrSingularPoints& points);

/// The sum of the angles between the orientation at a pixel and those of its 5 x 5 pixels, which must all lie
/// in `field`. That has no mask yet.
int orientationVariation(const RowImage& field, Point at);

/// The direction from `centre` along which the ridges run most nearly straight away from it.
int coreDirection(const RowImage& field, Point centre);

/// Whether one of `points` is less than `radius` from `at`.
bool nearSingularPoint(const FtrSingularPoints& points, Point at, int radius);

/// Calls `visit(x)` for the pixels of row `y` near one of `points`, where an unclear orientation is no sign
/// of a poor print. A pixel near two is visited twice.
template <typename Visit>
void forEachNearSingularPoint(const FtrSingularPoints& points, int y, int width, Visit visit) {
    constexpr int kReach = 16;
    for (int i = 0; i < points.sgCount; ++i) {
        const Point centre{points.sgX[i], points.sgY[i]};
        if (std::abs(y - centre.y) >= kReach) continue;
        for (int x = std::max(centre.x - kReach, 0); x < std::min(centre.x + kReach, width); ++x) {
            if (squaredDistance({x, y}, centre) < kReach * kReach) visit(x);
        }
    }
}

}  // namespace primary
