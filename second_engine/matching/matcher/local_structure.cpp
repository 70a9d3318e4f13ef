/*
 * Describes each minutia by its surroundings, in terms that do not change when the whole print is
 * turned, apart from the angle to the core. Distances and bearings between minutiae are collected
 * first, then up to 16 neighbours are chosen for each minutia and stored relative to its
 * direction, along with quality figures and the way to the best core. The ridge counts must be in
 * place before the structures are built, because they are copied into each neighbour's
 * description.
 */
#include "second_engine/matching/matcher/local_structure.h"

#include <array>
#include <bitset>

namespace tevKNL::matcher {
namespace {

using Chosen = BoundedList<Nearby, kMaxNeighbours>;

/// The bearing of the reversed offset: half a turn on, as `imgStd::lutAtan2` is symmetric, except for the
/// null offset, which bears 0 both ways.
int reversedBearing(int bearing, Point offset) {
    // A bearing of 200 gives 320, which wraps to 80.
    return offset == Point{} ? bearing : wrapDirection(bearing + kHalfTurn);
}

/// Lists, for each minutia in index order, the others nearer than `radius`. It measures each two minutiae
/// once.
void collectNearby(MatchSide& side, int radius) {
    // The lists only grow in number, so those from `count` on may still hold neighbours of an
    // earlier record. Each list comes out in index order, because a minutia receives its
    // lower-numbered neighbours before its own turn as `first`.
    const int count = side.count();
    if (side.nearby.size() < static_cast<size_t>(count)) side.nearby.resize(count);
    for (int index = 0; index < count; ++index) side.nearby[index].clear();

    for (int first = 0; first < count; ++first) {
        NearbyMinutiae& nearFirst = side.nearby[first];
        for (int second = first + 1; second < count; ++second) {
            const Point offset = side.offset(first, second);
            // Cheap test that spares the length computation for most distant pairs; the corners of
            // the box are left to the exact test below.
            if (!fitsBox(offset, radius)) continue;
            const int distance = lengthOf(offset);
            if (distance >= radius) continue;
            const int bearing = bearingOf(offset);
            // The distance is below `radius`, so it fits a byte as long as `radius` is at most
            // 256.
            nearFirst.append({.index = static_cast<uint8_t>(second),
                              .distance = static_cast<uint8_t>(distance),
                              .bearing = static_cast<uint8_t>(bearing)});
            side.nearby[second].append({.index = static_cast<uint8_t>(first),
                                        .distance = static_cast<uint8_t>(distance),
                                        .bearing = static_cast<uint8_t>(reversedBearing(bearing, offset))});
        }
    }
}

/// Gives the places that are still free to the nearest candidates that have none.
void fillWithNearest(Chosen& chosen, const NearbyMinutiae& candidates) {
    if (chosen.size() == kMaxNeighbours) return;
    std::bitset<kMaxMinutiae> taken;
    for (const Nearby& neighbour : chosen) taken[neighbour.index] = true;

    // `BestOf` keeps the highest ratings, so distances are negated to make the nearest win. If the
    // sectors filled 11 places, it has room for 5.
    BestOf<Nearby, kMaxNeighbours> nearest{kMaxNeighbours - chosen.size()};
    for (const Nearby& candidate : candidates) {
        if (nearest.admits(-candidate.distance) && !taken[candidate.index])
            nearest.offer(candidate, -candidate.distance);
    }
    for (const Nearby& neighbour : nearest.items()) chosen.append(neighbour);
}

/// The two nearest candidates in each of eight sectors, counted from the minutia's own direction.
Chosen nearestOfEachSector(const NearbyMinutiae& candidates, int direction) {
    constexpr int kSectors = 8;
    std::array<BestOf<Nearby, kMaxNeighbours / kSectors>, kSectors> sectors;
    for (const Nearby& candidate : candidates) {
        // Each sector spans 30 steps. With a direction of 20, a bearing of 10 lies 230 steps on
        // and falls in sector 7. Counting from the minutia's direction keeps the sectors the same
        // when the print is turned.
        const int sector = directionDifference(candidate.bearing, direction) / (kFullTurn / kSectors);
        sectors[sector].offer(candidate, -candidate.distance);
    }

    Chosen chosen;
    for (const auto& sector : sectors) {
        for (const Nearby& neighbour : sector.items()) chosen.append(neighbour);
    }
    return chosen;
}

enum class Choice { kSpread, kNearest };

// With 16 candidates or fewer, all are taken in index order and `choice` has no effect. With more,
// the result is always full: sectors that yield fewer than two leave places that the nearest
// remaining candidates fill.
Chosen chooseNeighbours(const NearbyMinutiae& candidates, int direction, Choice choice) {
    Chosen chosen;
    if (candidates.size() <= kMaxNeighbours) {
        for (const Nearby& candidate : candidates) chosen.append(candidate);
        return chosen;
    }
    if (choice == Choice::kSpread) chosen = nearestOfEachSector(candidates, direction);
    fillWithNearest(chosen, candidates);
    return chosen;
}

/// A chosen neighbour as minutia `centre` sees it, with its direction and bearing counted from its own.
LocalNbr describe(const MatchSide& side, int centre, const Nearby& nearby) {
    // Both angles are taken relative to this direction, so that structures of two records can be
    // compared without knowing the rotation between them.
    const int direction = side.minutia(centre).direction;
    const FtrMinu& neighbour = side.minutia(nearby.index);
    return {.index = nearby.index,
            .direction = static_cast<uint8_t>(directionDifference(neighbour.direction, direction)),
            .quality = neighbour.quality,
            .ridgeCount = side.ridgeCounts(centre, nearby.index),
            .distance = nearby.distance,
            .bearing = static_cast<uint8_t>(directionDifference(nearby.bearing, direction))};
}

// The minutia's own quality counts in both figures. The share is in 4096ths of the record's total:
// 300 out of 1200 gives 1024. The norm is the root of the summed squares, so qualities 4 and 3
// give 5; `localSimilarity` divides by the norms of both sides, which keeps high qualities alone
// from raising the similarity.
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

// Null when no core qualifies, which includes cores of quality 0. Among equals the first one wins.
const FtrCore* bestCore(const FtrRecord& record) {
    const FtrCore* best = nullptr;
    for (const FtrCore& core : record.usedCores()) {
        if (core.secondKind == 0 && core.quality > (best ? best->quality : 0)) best = &core;
    }
    return best;
}

void buildStructures(MatchSide& side, int radius, Choice choice) {
    int totalQuality = 0;
    for (const FtrMinu& minutia : side.record.usedMinutiae()) totalQuality += minutia.quality;
    const FtrCore* core = bestCore(side.record);

    collectNearby(side, radius);
    // Starting from empty structures leaves `core` unset when the record has no usable core, which
    // `coreAgree` takes as no agreement.
    side.locals.assign(side.count(), MinuLocal{});
    for (int index = 0; index < side.count(); ++index) {
        MinuLocal& local = side.locals[index];
        const Chosen chosen = chooseNeighbours(side.nearby[index], side.minutia(index).direction, choice);
        for (const Nearby& neighbour : chosen) local.neighbours.append(describe(side, index, neighbour));

        local.quality = side.minutia(index).quality;
        weighQualities(local, totalQuality);
        if (core) {
            const Point toCore = positionOf(*core) - side.position(index);
            // Unlike the neighbours' bearings, this angle is not relative to the minutia's
            // direction; `coreAgree` adds the rotation itself.
            local.core = {.distance = lengthOf(toCore), .angle = bearingOf(toCore)};
        }
    }
}

}  // namespace

// Pairs that no list mentions keep `kNoRidgeCount`, which the similarity weighs as 16, between 20
// for equal counts and 8 for counts that differ by two.
void buildRidgeCnt(MatchSide& side) {
    side.ridgeCounts.reset(side.count(), side.count(), kNoRidgeCount);
    if (side.record.header.level < kLevelNeighbours) return;

    for (int index = 0; index < side.count(); ++index) {
        const FtrNbrs& neighbours = side.record.neighbours[index];
        for (int slot = 0; slot < FtrNbrs::kSlots; ++slot) {
            const int other = neighbours.indices[slot];
            const uint8_t ridges = neighbours.ridgeCounts[slot];
            if (ridges >= kNoRidgeCount || other >= side.count()) continue;
            // Stored both ways, so the later entry wins where two lists disagree: if minutia 2
            // counts 3 ridges to 7, and 7 counts 4 back, both places end with 4.
            side.ridgeCounts(index, other) = side.ridgeCounts(other, index) = ridges;
        }
    }
}

void buildLocal(MatchSide& side, int radius) { buildStructures(side, radius, Choice::kSpread); }

void buildLocalNearest(MatchSide& side, int radius) { buildStructures(side, radius, Choice::kNearest); }

void rebuildLocal(MatchSide& side) {
    // Must come first, as building the structures copies the counts.
    buildRidgeCnt(side);
    buildLocal(side, 120);
}

}  // namespace tevKNL::matcher
