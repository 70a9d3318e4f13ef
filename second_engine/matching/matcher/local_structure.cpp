#include "second_engine/matching/matcher/local_structure.h"

#include <array>
#include <bitset>

namespace tevKNL::matcher {
namespace {

/// Neighbours that may be kept, with their directions and bearings as they lie in the record.
using Candidates = BoundedList<LocalNbr, kMaxMinutiae>;
using Neighbours = BoundedList<LocalNbr, kMaxNeighbours>;

Candidates candidatesAround(const MatchSide& side, int centre, int radius) {
    Candidates candidates;
    for (int index = 0; index < side.count(); ++index) {
        const Point offset = side.offset(centre, index);
        if (index == centre || !isShorterThan(offset, radius)) continue;
        candidates.append({.index = static_cast<uint8_t>(index),
                           .direction = side.minutia(index).direction,
                           .quality = side.minutia(index).quality,
                           .ridgeCount = side.ridgeCounts(centre, index),
                           .distance = static_cast<uint8_t>(lengthOf(offset)),
                           .bearing = static_cast<uint8_t>(bearingOf(offset))});
    }
    return candidates;
}

/// Gives the places that are still free to the nearest candidates that have none.
void fillWithNearest(Neighbours& chosen, const Candidates& candidates) {
    if (chosen.size() == kMaxNeighbours) return;
    std::bitset<kMaxMinutiae> taken;
    for (const LocalNbr& neighbour : chosen) taken[neighbour.index] = true;

    BestOf<LocalNbr, kMaxNeighbours> nearest{kMaxNeighbours - chosen.size()};
    for (const LocalNbr& candidate : candidates) {
        if (!taken[candidate.index]) nearest.offer(candidate, -candidate.distance);
    }
    for (const LocalNbr& neighbour : nearest.items()) chosen.append(neighbour);
}

/// The two nearest candidates in each of eight sectors, counted from the minutia's own direction.
Neighbours nearestOfEachSector(const Candidates& candidates, int direction) {
    constexpr int kSectors = 8;
    std::array<BestOf<LocalNbr, kMaxNeighbours / kSectors>, kSectors> sectors;
    for (const LocalNbr& candidate : candidates) {
        const int sector = directionDifference(candidate.bearing, direction) / (kFullTurn / kSectors);
        sectors[sector].offer(candidate, -candidate.distance);
    }

    Neighbours chosen;
    for (const auto& sector : sectors) {
        for (const LocalNbr& neighbour : sector.items()) chosen.append(neighbour);
    }
    return chosen;
}

/// Counts the directions and bearings of the kept neighbours from the minutia's own `direction`.
void countFromOwnDirection(Neighbours& neighbours, int direction) {
    for (LocalNbr& neighbour : neighbours) {
        neighbour.direction = static_cast<uint8_t>(directionDifference(neighbour.direction, direction));
        neighbour.bearing = static_cast<uint8_t>(directionDifference(neighbour.bearing, direction));
    }
}

void weighQualities(MinuLocal& local, int totalQuality) {
    int sum = local.quality;
    int squares = local.quality * local.quality;
    for (const LocalNbr& neighbour : local.neighbours) {
        sum += neighbour.quality;
        squares += neighbour.quality * neighbour.quality;
    }
    local.qualityShare = imgStd::safeDiv(sum * 4096, totalQuality);
    local.qualityNorm = static_cast<int>(imgStd::intSqrt(squares));
}

const FtrCore* bestCore(const FtrRecord& record) {
    const FtrCore* best = nullptr;
    for (const FtrCore& core : record.usedCores()) {
        if (core.secondKind == 0 && core.quality > (best ? best->quality : 0)) best = &core;
    }
    return best;
}

enum class Choice { kSpread, kNearest };

void buildStructures(MatchSide& side, int radius, Choice choice) {
    int totalQuality = 0;
    for (const FtrMinu& minutia : side.record.usedMinutiae()) totalQuality += minutia.quality;
    const FtrCore* core = bestCore(side.record);

    side.locals.assign(side.count(), MinuLocal{});
    for (int index = 0; index < side.count(); ++index) {
        MinuLocal& local = side.locals[index];
        const Candidates candidates = candidatesAround(side, index, radius);
        if (choice == Choice::kSpread && candidates.size() > kMaxNeighbours) {
            local.neighbours = nearestOfEachSector(candidates, side.minutia(index).direction);
        }
        fillWithNearest(local.neighbours, candidates);
        countFromOwnDirection(local.neighbours, side.minutia(index).direction);

        local.quality = side.minutia(index).quality;
        weighQualities(local, totalQuality);
        if (core) {
            const Point toCore = positionOf(*core) - side.position(index);
            local.core = {.distance = lengthOf(toCore), .angle = bearingOf(toCore)};
        }
    }
}

}  // namespace

void buildRidgeCnt(MatchSide& side) {
    side.ridgeCounts.reset(side.count(), side.count(), kNoRidgeCount);
    if (side.record.header.level < kLevelNeighbours) return;

    for (int index = 0; index < side.count(); ++index) {
        const FtrNbrs& neighbours = side.record.neighbours[index];
        for (int slot = 0; slot < FtrNbrs::kSlots; ++slot) {
            const int other = neighbours.indices[slot];
            const uint8_t ridges = neighbours.ridgeCounts[slot];
            if (ridges >= kNoRidgeCount || other >= side.count()) continue;
            side.ridgeCounts(index, other) = side.ridgeCounts(other, index) = ridges;
        }
    }
}

void buildLocal(MatchSide& side, int radius) { buildStructures(side, radius, Choice::kSpread); }

void buildLocalNearest(MatchSide& side, int radius) { buildStructures(side, radius, Choice::kNearest); }

void rebuildLocal(MatchSide& side) {
    buildRidgeCnt(side);
    buildLocal(side, 120);
}

}  // namespace tevKNL::matcher
