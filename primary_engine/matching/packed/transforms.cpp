/*
 * Turns and shifts minutiae, singular points and orientation grids in Q14 fixed point. The feature
 * functions share moveFeatures and differ in the turn they hand it, which fixes the rounding. The
 * grid is mapped the other way, from each target cell back to its source.
 */
#include "primary_engine/matching/packed/transforms.h"

#include "primary_engine/common/trig_q14.h"

namespace primary::packed {
namespace {

constexpr int floorQ14(int value) { return value >> 14; }
// A quarter of a pixel becomes 0, but minus a quarter becomes -1.
constexpr int roundQ14(int value) { return floorQ14(value > 0 ? value + 8192 : value); }

/// The function that turns an offset back by `angle`.
template <int (*toPixels)(int)>
auto turnBack(int angle) {
    // The angle indexes the tables directly, so it must be wrapped already. Callers that want a
    // forward turn pass the negated rotation.
    return [cos = cosTableQ14[angle], sin = sinTableQ14[angle]](Point offset) {
        return Point{toPixels(offset.x * cos + offset.y * sin), toPixels(offset.y * cos - offset.x * sin)};
    };
}

bool hasDirection(const TaggedMinu&) { return true; }
bool hasDirection(const TaggedSgPoint& point) { return point.isCore; }

void moveFeatures(auto& features, Transform transform, auto turn) {
    for (auto& feature : features) {
        // The shift comes after the turn and is not turned itself.
        const Point position =
            turn(feature.position() - transform.centre) + transform.centre + transform.shift;
        feature.x = static_cast<int16_t>(position.x);
        feature.y = static_cast<int16_t>(position.y);
        if (hasDirection(feature))
            feature.dir = static_cast<uint8_t>(wrapDir(feature.dir + transform.rotation));
    }
}

}  // namespace

void rotateMinuList(MinuList& list, const Transform& transform) {
    moveFeatures(list, transform, turnBack<roundQ14>(wrapDir(-transform.rotation)));
}

void rotateSgList(TaggedSgList& points, const Transform& transform) {
    moveFeatures(points, transform, turnBack<roundQ14>(wrapDir(-transform.rotation)));
}

void rotateMinuListTrunc(MinuList& list, const Transform& transform) {
    moveFeatures(list, transform, turnBack<floorQ14>(wrapDir(-transform.rotation)));
}

void rotateTaggedFtrSet(TaggedFtrSet& set, const Transform& transform) {
    const auto turn = [cos = cosTableQ14[transform.rotation],
                       sin = sinTableQ14[transform.rotation]](Point offset) {
        // Two products of half a pixel each give 0 here, where rounding down their sum would give
        // 1.
        return Point{floorQ14(offset.x * cos) - floorQ14(offset.y * sin),
                     floorQ14(offset.x * sin) + floorQ14(offset.y * cos)};
    };
    moveFeatures(set.minu, transform, turn);
    moveFeatures(set.singular, transform, turn);
}

void rotateOrtGrid(TaggedGrid& grid, const Transform& transform) {
    constexpr int kSide = TaggedGrid::kCellSide;
    // The cells are overwritten while others still have to be read, so the lookups need a copy.
    const TaggedGrid source = grid;
    const auto [centre, rotation, shift] = transform;
    const auto turn = turnBack<roundQ14>(rotation);
    uint8_t* cell = grid.ortGrid.data();
    for (int row = 0; row < source.gridRows; ++row) {
        for (int col = 0; col < source.gridCols; ++col) {
            const Point middle{col * kSide + kSide / 2, row * kSide + kSide / 2};
            // Undoes the transform in reverse order, first the shift and then the turn. Starting
            // from the target gives each cell a value and leaves no holes between turned cells.
            const int ort = source.orientationAt(turn(middle - shift - centre) + centre);
            *cell++ =
                static_cast<uint8_t>(ort == TaggedGrid::kNone ? ort : ortOfDir(wrapDir(ort + rotation)));
        }
    }
}

}  // namespace primary::packed
