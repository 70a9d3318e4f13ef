#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "second_engine/matching/matcher/cell_grid.h"
#include "second_engine/matching/matcher/pairs.h"

namespace tevKNL::matcher {

constexpr int kMaxNeighbours = 16;

/// Neighbours lie nearer than a radius of at most this.
constexpr int kMaxNeighbourRadius = 256;

constexpr uint8_t kNoRidgeCount = FtrNbrs::kNoRidgeCount;

/// The data type of a record that is expected to show less of the finger than the others. The matcher asks
/// for less support when one takes part.
constexpr uint8_t kPartialDataType = 1;

/// One neighbour, as a minutia sees it: its direction and its bearing are counted from the minutia's own
/// direction, so that they stay the same when the finger is turned.
struct LocalNbr {
    uint8_t index;
    uint8_t direction;
    uint8_t quality;
    uint8_t ridgeCount;
    uint8_t distance;
    uint8_t bearing;
};

/// Another minutia that lies near enough to one to be its neighbour, with its bearing as it lies in the
/// record.
struct Nearby {
    uint8_t index;
    uint8_t distance;
    uint8_t bearing;
};

using NearbyMinutiae = BoundedList<Nearby, kMaxMinutiae>;

/// Where a minutia sees the core.
struct CoreBearing {
    int distance = 0;
    int angle = 0;
};

/// The local structure of a minutia: what stays the same about it when the finger is moved.
struct MinuLocal {
    BoundedList<LocalNbr, kMaxNeighbours> neighbours;
    int quality = 0;       ///< of the minutia itself
    int qualityShare = 0;  ///< of it and its neighbours in the quality of the whole record, in 4096ths
    int qualityNorm = 0;   ///< the root of their summed squared qualities
    std::optional<CoreBearing> core;
};

/// One of the two records of a comparison, with what the matcher derives from it alone.
struct MatchSide {
    FtrRecord record;  ///< Its counts are within its arrays, and every minutia has a direction.
    GridSize grid;
    PairTable<uint8_t> ridgeCounts;      ///< symmetric; kNoRidgeCount where none is known
    std::vector<MinuLocal> locals;       ///< one for each minutia
    std::vector<NearbyMinutiae> nearby;  ///< room for those of each minutia; it grows, and is used again

    /// Takes a copy of any record, as far as `copyInUse` goes, and makes it safe to compare.
    void load(const FtrRecord& source);

    [[nodiscard]] int count() const { return record.header.minuCount; }
    [[nodiscard]] const FtrMinu& minutia(int index) const { return record.minutiae[index]; }
    [[nodiscard]] Point position(int index) const { return positionOf(minutia(index)); }
    [[nodiscard]] Point offset(int from, int to) const { return position(to) - position(from); }
    [[nodiscard]] bool isPartial() const { return record.header.dataType == kPartialDataType; }
};

/// Copies the header of a record, its singular points and cells, and the minutiae and neighbour lists that
/// it counts. The rest of `to` keeps what it held: nothing reads past the counts.
void copyInUse(const FtrRecord& from, FtrRecord& to);

/// The rotation that turns the direction of B's minutia into that of A's.
inline int rotationOf(const MatchSide& a, const MatchSide& b, const WeightedPair& pair) {
    return directionDifference(a.minutia(pair.a).direction, b.minutia(pair.b).direction);
}

/// The product of the qualities of a pair's two minutiae.
inline int qualityOf(const MatchSide& a, const MatchSide& b, const WeightedPair& pair) {
    return a.minutia(pair.a).quality * b.minutia(pair.b).quality;
}

/// By how much the two minutiae of `other` miss each other when those of `anchor` are laid one on the other
/// and B is turned about them by `rotation`.
inline Point residualOf(const MatchSide& a, const MatchSide& b, const WeightedPair& anchor,
                        const WeightedPair& other, int rotation) {
    return a.offset(anchor.a, other.a) - rotate(b.offset(anchor.b, other.b), rotation);
}

}  // namespace tevKNL::matcher
