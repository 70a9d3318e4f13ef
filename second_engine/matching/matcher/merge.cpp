/*
 * Folds further samples of a finger into one record, then writes that record in the frame of a
 * chosen sample. A MergedRecord starts as one sample, mergeAddMinu raises the sums of confirmed
 * minutiae and adds new ones, keepBestMinutiae turns the sums into means, and mergeRebase converts
 * the result. An entry of qualitySums belongs to the minutia of the same index, but
 * keepBestMinutiae sorts the minutiae alone, so no sample may be added after it.
 */
#include "second_engine/matching/matcher/merge.h"

#include <algorithm>
#include <vector>

namespace tevKNL::matcher {
namespace {

constexpr int kMinMergedQuality = 10;

/// In a full record the newcomer takes the place of the weakest minutia, unless that one is better.
void addMinutia(MergedRecord& merged, const FtrMinu& minutia) {
    size_t slot = merged.record.header.minuCount;
    if (slot < kMaxMinutiae) {
        ++merged.record.header.minuCount;
    } else {
        // A sum grows with each sample that confirms its minutia: one seen at 30 and then at 40
        // holds 70 and stays against a newcomer of 60. On a tie the newcomer takes the slot.
        slot = std::ranges::min_element(merged.qualitySums) - merged.qualitySums.begin();
        if (merged.qualitySums[slot] > minutia.quality) return;
    }
    merged.record.minutiae[slot] = minutia;
    merged.qualitySums[slot] = minutia.quality;
}

int coincidenceOf(const FtrMinu& first, const FtrMinu& second) {
    const Point gap = positionOf(first) - positionOf(second);
    // The directions are reduced here because the minutiae may come from a record that has not
    // been through MatchSide::load.
    const int turn = directionDistance(first.direction % kFullTurn, second.direction % kFullTurn);
    if (!fitsBox(gap, 17) || turn >= 17) return 0;
    // All near matches weigh the same, so among them greedyPairs goes by the order of the
    // candidates and not by small differences.
    if (fitsBox(gap, 6) && turn < 4) return 192;
    return (falloff(16, turn) + falloff(16, std::abs(gap.y)) + falloff(16, std::abs(gap.x))) / 2;
}

/// Where the work window begins on one axis, and how finely that axis is sampled.
struct Axis {
    int crop;
    int resolution;
};

// The crops are applied before the scale, so they count in pixels of the source. With crops 20 and
// 50, coordinate 100 becomes 70, and going from resolution 500 to 250 makes it 35. A resolution of
// 0 on either side leaves the scale alone.
int16_t rebase(int16_t coordinate, Axis from, Axis to) {
    int value = coordinate;
    if (from.crop != 0 || to.crop != 0) value = std::clamp(value + from.crop - to.crop, 0, 1023);
    if (from.resolution != 0 && to.resolution != 0) value = value * to.resolution / from.resolution;
    return toCoordinate(value);
}

void copyNeighbourLists(const FtrRecord& sample, FtrRecord& out) {
    const PairList pairs = buildNbrTable(sample.usedMinutiae(), out.usedMinutiae());
    // One entry for each value of a byte, so that an index without a counterpart reads kNoIndex.
    std::array<uint8_t, 256> newIndexOf;
    newIndexOf.fill(FtrNbrs::kNoIndex);
    for (const WeightedPair& pair : pairs) newIndexOf[pair.b] = pair.a;

    for (const WeightedPair& pair : pairs) {
        const FtrNbrs& from = sample.neighbours[pair.b];
        FtrNbrs& to = out.neighbours[pair.a];
        int used = 0;
        for (int slot = 0; slot < FtrNbrs::kSlots; ++slot) {
            const uint8_t index = newIndexOf[from.indices[slot]];
            // Dropped neighbours leave no gaps, since `used` moves on only when a slot is filled.
            // It cannot overtake `slot`.
            if (index == FtrNbrs::kNoIndex || from.ridgeCounts[slot] == kNoRidgeCount) continue;
            to.indices[used] = index;
            to.ridgeCounts[used++] = from.ridgeCounts[slot];
        }
    }
}

}  // namespace

MergedRecord::MergedRecord(const FtrRecord& sample) : record{sample} {
    record.header.minuCount = static_cast<uint8_t>(sample.usedMinutiae().size());
    // The sample's own qualities open the sums, so it counts as one of the samples that
    // keepBestMinutiae divides by.
    std::ranges::transform(sample.usedMinutiae(), qualitySums.begin(), &FtrMinu::quality);
}

void mergeAddMinu(MergedRecord& merged, const Comparison& comparison) {
    const FinalPairs& pairs = comparison.pairs;
    if (pairs.list.empty()) return;

    // Confirmations come before additions. In a full record addMinutia may overwrite a slot, and a
    // later confirmation by pair.a would then credit the newcomer.
    for (const WeightedPair& pair : pairs.list) {
        if (pairs.ofA[pair.a] != kNoPartner)
            merged.qualitySums[pair.a] += comparison.b.minutia(pair.b).quality;
    }
    const FtrHeader& header = merged.record.header;
    for (int index = 0; index < comparison.b.count(); ++index) {
        const FtrMinu& moved = comparison.warpedB.minutiae[index];
        const bool isInImage =
            moved.x >= 0 && moved.x < header.width && moved.y >= 0 && moved.y < header.height;
        if (pairs.ofB[index] == kNoPartner && isInImage) addMinutia(merged, moved);
    }
}

int cmpMinuQuality(const FtrMinu& first, const FtrMinu& second) {
    return (first.quality < second.quality) - (first.quality > second.quality);
}

void keepBestMinutiae(MergedRecord& merged, int sampleCount, size_t maxMinutiae) {
    const auto minutiae = std::span{merged.record.minutiae}.first(merged.record.header.minuCount);
    size_t good = 0;
    for (size_t index = 0; index < minutiae.size(); ++index) {
        // The divisor is the number of all samples, not of those that show the minutia. One seen
        // at 36 in a single sample of four gets 9 and falls short of the minimum.
        minutiae[index].quality = static_cast<uint8_t>(merged.qualitySums[index] / sampleCount);
        if (minutiae[index].quality >= kMinMergedQuality) ++good;
    }
    std::ranges::stable_sort(minutiae, [](const FtrMinu& first, const FtrMinu& second) {
        return cmpMinuQuality(first, second) < 0;
    });
    // The sort put the good minutiae first, so cutting the count to `good` drops just the weak
    // ones.
    merged.record.header.minuCount = static_cast<uint8_t>(std::min(good, maxMinutiae));
}

PairList buildNbrTable(std::span<const FtrMinu> sample, std::span<const FtrMinu> merged) {
    std::vector<WeightedPair> candidates;
    for (int b = 0; b < std::ssize(sample); ++b) {
        for (int a = 0; a < std::ssize(merged); ++a) {
            const int weight = coincidenceOf(sample[b], merged[a]);
            if (weight > 0) candidates.push_back(makePair(b, a, weight));
        }
    }
    return greedyPairs(candidates);
}

void mergeRebase(const FtrRecord& merged, const FtrRecord& sample, FtrRecord& out) {
    if (merged.usedMinutiae().empty()) {
        out = merged;
        return;
    }
    const FtrHeader& from = merged.header;
    const FtrHeader& to = sample.header;

    // Minutiae that no sample minutia matches get no neighbour list below, so theirs must be
    // cleared here.
    out.Reset();
    out.header = to;
    out.header.level = kLevelNeighbours;
    out.header.classCode1 = from.classCode1;
    out.header.classCode2 = from.classCode2;
    out.header.coreCount = from.coreCount;
    out.header.deltaCount = from.deltaCount;
    out.header.minuCount = static_cast<uint8_t>(merged.usedMinutiae().size());
    out.cores = merged.cores;
    out.deltas = merged.deltas;

    std::ranges::transform(merged.usedMinutiae(), out.minutiae.begin(), [&](FtrMinu minutia) {
        minutia.x = rebase(minutia.x, {from.cropX, from.xRes}, {to.cropX, to.xRes});
        minutia.y = rebase(minutia.y, {from.cropY, from.yRes}, {to.cropY, to.yRes});
        return minutia;
    });
    for (const Cell cell : gridOf(to).cells()) cellIn(out, cell) = cellIn(sample, cell);
    // The matching goes by position, so the minutiae of `out` must already be in the sample's
    // frame.
    copyNeighbourLists(sample, out);
}

}  // namespace tevKNL::matcher
