#include "second_engine/matching/matcher/warp.h"

#include <algorithm>
#include <limits>

namespace tevKNL::matcher {
namespace {

/// Cores and deltas of this kind stay where they are.
constexpr uint8_t kUnmovedKind = 20;

void turnDirection(uint8_t& direction, int turn) {
    if (direction < kFullTurn) direction = static_cast<uint8_t>(wrapDirection(direction + turn));
}

void turnFeature(FtrMinu& minutia, int turn) { turnDirection(minutia.direction, turn); }
void turnFeature(FtrCore& core, int turn) { turnDirection(core.direction, turn); }
void turnFeature(FtrDelta& delta, int turn) {
    for (uint8_t& direction : delta.directions) turnDirection(direction, turn);
}

template <typename Feature>
void place(Feature& feature, Point position, int turn) {
    feature.x = toCoordinate(position.x);
    feature.y = toCoordinate(position.y);
    turnFeature(feature, turn);
}

int turnOf(const CellDeform& deform, const Alignment& alignment) {
    return wrapDirection(alignment.rotation + deform.wholeRotation());
}

Point moved(Point point, const CellDeform& deform, const Alignment& alignment) {
    return rotateShift(point, alignment.rotation, alignment.centre, deform.wholeShift());
}

template <typename Feature>
void warp(Feature& feature, const Alignment& alignment, const CellField& field) {
    const CellDeform& deform = field[cellOf(positionOf(feature), field.size())];
    place(feature, moved(positionOf(feature), deform, alignment), turnOf(deform, alignment));
}

CellDeform nearestKnown(const CellField& field, Cell centre) {
    CellDeform nearest{};
    int nearestDistance = std::numeric_limits<int>::max();
    for (const Cell cell : field.size().around(centre, 3)) {
        if (!field[cell].isKnown() || cellDistance(cell, centre) >= nearestDistance) continue;
        nearest = field[cell];
        nearestDistance = cellDistance(cell, centre);
    }
    return nearest;
}

}  // namespace

void transformMinu(FtrMinu& minutia, int rotation, Point centre, Point shift) {
    place(minutia, rotateShift(positionOf(minutia), rotation, centre, shift), rotation);
}

void transformDelta(FtrDelta& delta, int rotation, Point centre, Point shift) {
    place(delta, rotateShift(positionOf(delta), rotation, centre, shift), rotation);
}

void warpMinutiaeOnly(FtrRecord& record, const Alignment& alignment, const CellField& field) {
    for (FtrMinu& minutia : std::span{record.minutiae}.first(record.header.minuCount)) {
        warp(minutia, alignment, field);
    }
}

void warpMinutiae(FtrRecord& record, const Alignment& alignment, const CellField& field) {
    for (FtrCore& core : std::span{record.cores}.first(record.header.coreCount)) {
        if (core.kind != kUnmovedKind) warp(core, alignment, field);
    }
    for (FtrDelta& delta : std::span{record.deltas}.first(record.header.deltaCount)) {
        if (delta.kind != kUnmovedKind) warp(delta, alignment, field);
    }
    warpMinutiaeOnly(record, alignment, field);
}

CellField transferCellField(const CellField& field, const Alignment& alignment, GridSize gridA) {
    CellField landed{gridA};
    for (const Cell cell : field.size().cells()) {
        if (!field[cell].isKnown()) continue;
        const Cell target = cellAt(moved(cellCentre(cell), field[cell], alignment));
        if (gridA.contains(target)) landed[target] = field[cell];
    }

    CellField filled = landed;
    for (const Cell cell : gridA.cells()) {
        if (!landed[cell].isKnown()) filled[cell] = nearestKnown(landed, cell);
    }
    return filled;
}

void warpCells(const MatchSide& b, const Alignment& alignment, const CellField& fieldOverA,
               FtrRecord& warped) {
    const GridSize gridA = fieldOverA.size();
    warped.header.gridRows = static_cast<uint8_t>(gridA.rows);
    warped.header.gridCols = static_cast<uint8_t>(gridA.cols);
    warped.cells = {};

    for (const Cell cell : gridA.cells()) {
        const CellDeform& deform = fieldOverA[cell];
        if (!deform.isKnown()) continue;
        const Cell source = cellAt(
            unrotateShift(cellCentre(cell), alignment.rotation, alignment.centre, deform.wholeShift()));
        if (!b.grid.contains(source)) continue;

        FtrCell& copy = cellIn(warped, cell) = cellIn(b.record, source);
        if (copy.isValid())
            copy.orientation = imgStd::mod120Table[copy.orientation + turnOf(deform, alignment)];
    }
}

}  // namespace tevKNL::matcher
