#include "primary_engine/matching/packed/pair_vote.h"

#include <algorithm>
#include <cstdlib>

#include "primary_engine/matching/packed/measures.h"

namespace primary::packed {
namespace {

constexpr int kDistReach = 12;
constexpr int kAngleReach = 9;

/// A pair together with its minutiae.
struct PairView {
    PairView(const PassSide& side, int record)
        : set{side.set}, pair{side.table[record]}, one{set.minu[pair.index1]}, two{set.minu[pair.index2]} {}

    /// The angle between the line and the ridges at its middle; negative where the grid has no orientation.
    [[nodiscard]] int crossingAngle() const {
        const int ort = set.grid.orientationAt({(one.x + two.x) / 2, (one.y + two.y) / 2});
        return ort == TaggedGrid::kNone ? -1 : ortDiff(ort, pair.lineDir);
    }

    const TaggedFtrSet& set;
    const TaggedPair& pair;
    const TaggedMinu& one;
    const TaggedMinu& two;
};

/// How alike two pairs of about the same shape are, up to 15. Only a positive weight is a vote.
int weigh(const PairView& first, const PairView& second) {
    const int stretch = first.pair.dist - second.pair.dist;
    const int bend1 = dirDiff(first.pair.relAngle1, second.pair.relAngle1);
    const int bend2 = dirDiff(first.pair.relAngle2, second.pair.relAngle2);
    const int shape = 15 - roundSqrt(stretch * stretch + bend1 * bend1 + bend2 * bend2);
    const int flow1 = 30 - std::abs(first.one.deviation - second.one.deviation);
    const int flow2 = 30 - std::abs(first.two.deviation - second.two.deviation);
    if (shape < 0 || flow1 < 0 || flow2 < 0) return 0;
    int weight = shape * flow1 * flow2 / 900;

    // Minutia types mean something only when one of the prints is reasonably clear.
    if (first.set.minu.meanQuality > 32 || second.set.minu.meanQuality > 32) {
        if (first.one.type != second.one.type) weight = weight * 9 / 10;
        if (first.two.type != second.two.type) weight = weight * 9 / 10;
    }
    if (first.one.quality < 25 || second.one.quality < 25) --weight;
    if (first.two.quality < 25 || second.two.quality < 25) --weight;
    if (weight <= 0 || !bothClear(first.set, second.set)) return weight;

    // The same pair crosses the ridges at the same angle.
    const int firstCrossing = first.crossingAngle();
    const int secondCrossing = second.crossingAngle();
    if (firstCrossing < 0 || secondCrossing < 0) return weight;
    const int difference = std::abs(firstCrossing - secondCrossing);
    if (difference > 20) return 0;
    return difference > 10 ? weight * 8 / 10 : weight;
}

/// The entries whose first angle is within reach of `angle`: two runs, since the angles wrap.
std::array<std::span<const PairBucketIndex::Entry>, 2> entriesAround(const PairBucketIndex& index,
                                                                     int angle) {
    const int from = wrapDir(angle - kAngleReach);
    const int to = wrapDir(angle + kAngleReach) + 1;
    if (from < to) return {index.buckets(from, to), {}};
    return {index.buckets(from, kFullTurn), index.buckets(0, to)};
}

/// Adds the candidates of one second record and returns the best of their weights.
int voteFor(PairBucketIndex::Entry wanted, const PassSide& first, const PassSide& second, PairVote& vote) {
    const PairView theirs{second, wanted.record};
    int best = 0;
    for (const auto run : entriesAround(first.index, theirs.pair.relAngle1)) {
        for (const PairBucketIndex::Entry& entry : run) {
            if (std::abs(entry.dist - wanted.dist) > kDistReach) continue;
            if (dirDiff(entry.relAngle2, wanted.relAngle2) > kAngleReach) continue;
            const PairView ours{first, entry.record};
            const int weight = weigh(ours, theirs);
            if (weight <= 0) continue;

            vote.rotations[wrapDir(theirs.one.dir - ours.one.dir)] += weight;
            vote.rotations[wrapDir(theirs.two.dir - ours.two.dir)] += weight;
            vote.candidates.append({static_cast<int16_t>(weight), wanted.record, entry.record});
            if (vote.candidates.full()) return best;
            best = std::max(best, weight);
        }
    }
    return best;
}

}  // namespace

void votePairs(PassSide& first, PassSide& second, PairVote& vote) {
    first.index.build(first.table);
    second.index.build(second.table);
    vote.candidates.clear();
    vote.rotations.fill(0);
    vote.sum = 0;
    for (const PairBucketIndex::Entry& entry : second.index.buckets(0, kFullTurn)) {
        vote.sum += voteFor(entry, first, second, vote);
        if (vote.candidates.full()) return;
    }
}

}  // namespace primary::packed
