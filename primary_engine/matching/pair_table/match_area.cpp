/*
 * Turns the minutiae of a print into a table of pairs that can be looked up by angle. findPairs
 * selects pairs by length, a budget caps them, pairGeometry adds their angles and a counting sort
 * files them in buckets. The probe must be prepared first, because its longest pair limits the
 * gallery's pairs and its core decides whether the gallery's core is looked for. The steps share
 * the vectors of PairScratch and overwrite what earlier ones left there.
 */
#include "primary_engine/matching/pair_table/match_area.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace primary {
namespace {

int distance(Point a, Point b) { return tableHypot2(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

/// The least squared distance that distance() gives as `length` or more; it rounds to odd numbers.
int leastSquareOf(int length) { return (length & ~1) * (length & ~1); }

/// Lists, in index order and without their geometry, the pairs of a length from `shortest` to below `bound`.
void findPairs(const FtrMinutiae& minutiae, int shortest, int bound, std::vector<PairRecord>& pairs) {
    pairs.clear();
    // Comparing squares saves the root for pairs that are dropped. Bounds of 40 and 41 both give
    // 1600, because lengths are stored odd.
    const int leastSquare = leastSquareOf(shortest);
    const int boundSquare = leastSquareOf(bound);
    const int count = minutiae.minuCount;
    for (int i = 0; i < count; ++i) {
        const Point from = positionOf(minutiae, i);
        for (int j = i + 1; j < count; ++j) {
            const int square = squaredDistance(from, positionOf(minutiae, j));
            if (square >= boundSquare || square < leastSquare) continue;
            PairRecord& pair = pairs.emplace_back();
            // Squares from 1600 to 1763 have the whole roots 40 and 41 and are all stored as 41.
            pair.length = static_cast<uint16_t>(static_cast<int>(std::sqrt(square)) | 1);
            pair.i = static_cast<uint8_t>(i);
            pair.j = static_cast<uint8_t>(j);
        }
    }
}

/// A stable counting sort. Every key is below `start.size() - 1`; `start` receives where each key begins.
template <typename Key>
void sortPairs(const std::vector<PairRecord>& pairs, Key key, std::span<int32_t> start,
               std::vector<PairRecord>& sorted) {
    std::ranges::fill(start, 0);
    for (const PairRecord& pair : pairs) ++start[key(pair)];
    // Each entry is now the end of its key's run; the backward pass lowers it to the start and
    // keeps equal keys in order. With four entries, keys 2, 0, 2 count as 1, 0, 2, 0, sum to 1, 1,
    // 3, 3 and end as 0, 1, 1, 3, so key 2 fills places 1 and 2.
    std::partial_sum(start.begin(), start.end(), start.begin());
    sorted.resize(pairs.size());
    for (size_t i = pairs.size(); i-- > 0;) sorted[--start[key(pairs[i])]] = pairs[i];
}

void fileInBuckets(const std::vector<PairRecord>& pairs, MatchArea& area) {
    const auto angleAtI = [](const PairRecord& pair) { return pair.angleI; };
    sortPairs(pairs, angleAtI, area.bucketStart, area.pairs);
}

/// Cuts `scratch.found` to its `count` shortest pairs. Of equally long ones the last found come first.
void keepShortest(size_t count, int lengthBound, PairScratch& scratch) {
    const auto length = [](const PairRecord& pair) { return pair.length; };
    std::ranges::reverse(scratch.found);
    scratch.lengthStart.resize(lengthBound + 1);
    sortPairs(scratch.found, length, scratch.lengthStart, scratch.kept);
    scratch.found.assign(scratch.kept.begin(), scratch.kept.begin() + static_cast<ptrdiff_t>(count));
}

void buildProbePairs(const MatchPreset& params, MatchArea& area, PairScratch& scratch) {
    findPairs(area.features, params.pairDistMin, params.pairDistMax, scratch.found);
    // Halved because each pair is filed from both ends: a budget of 1000 keeps 500 pairs.
    const size_t budget = params.probePairBudget / 2;
    if (scratch.found.size() >= budget) keepShortest(budget, params.pairDistMax, scratch);

    area.pairLenBound = 0;
    scratch.kept.resize(2 * scratch.found.size());
    for (auto record = scratch.kept.begin(); PairRecord & pair : scratch.found) {
        pairGeometry(pair, area.features);
        *record++ = pair;
        *record++ = swapPairAngles(pair);
        // Ends one above the longest length. It stays 0 without pairs, and the gallery then gets
        // none either.
        if (pair.length > area.pairLenBound) area.pairLenBound = pair.length + 1;
    }
    fileInBuckets(scratch.kept, area);
}

void buildGalleryPairs(const MatchPreset& params, int lengthBound, MatchArea& area, PairScratch& scratch) {
    findPairs(area.features, params.pairDistMin + 1, lengthBound, scratch.found);
    // Cuts by index order, not by length, so the pairs of the first minutiae survive. Doing it
    // before the geometry saves that work for the rest.
    scratch.found.resize(std::min<size_t>(scratch.found.size(), params.galleryPairBudget));
    for (PairRecord& pair : scratch.found) pairGeometry(pair, area.features);
    fileInBuckets(scratch.found, area);
    area.sieve.resize(area.pairs.size());
    // Filled from the sorted table, so that entry k of the sieve describes area.pairs[k].
    for (int k = 0; const PairRecord& pair : area.pairs) area.sieve.set(k++, pair.angleJ, pair.length);
}

void measureFromCore(bool wanted, MatchArea& area) {
    const FtrSet& features = area.features;
    area.coreIndex = wanted ? uniqueCoreIndex(features) : MatchArea::kNoCore;
    // coreDist keeps its older values in this case, so check hasCore() before reading it.
    if (!area.hasCore()) return;
    const Point core{features.sgX[area.coreIndex], features.sgY[area.coreIndex]};
    for (int i = 0; i < features.minuCount; ++i) area.coreDist[i] = distance(positionOf(features, i), core);
}

// The starting values suit coordinates from 0 to 10000; an empty list gives 5000.
int centreOf(std::span<const int32_t> coordinates) {
    int least = 10000;
    int most = 0;
    for (const int value : coordinates) {
        least = std::min(least, value);
        most = std::max(most, value);
    }
    return (least + most) / 2;
}

}  // namespace

void pairGeometry(PairRecord& pair, const FtrMinutiae& minutiae) {
    const int line = lineDir(positionOf(minutiae, pair.i), positionOf(minutiae, pair.j));
    pair.orientation = static_cast<uint8_t>(ortOfDir(line));
    pair.angleI = static_cast<uint8_t>(turnBetween(minutiae.minuDir[pair.i], line));
    pair.angleJ = static_cast<uint8_t>(turnBetween(minutiae.minuDir[pair.j], oppositeDir(line)));
}

PairRecord swapPairAngles(const PairRecord& pair) {
    // The values must follow the order of PairRecord's fields. The orientation is the same from
    // either end.
    return {pair.length, pair.orientation, pair.angleJ, pair.angleI, pair.j, pair.i};
}

int uniqueCoreIndex(const FtrSingularPoints& points) {
    const auto types = std::span{points.sgType}.first(points.sgCount);
    if (std::ranges::count(types, FtrSet::kCore) != 1) return MatchArea::kNoCore;
    return static_cast<int>(std::ranges::find(types, FtrSet::kCore) - types.begin());
}

void prepareProbeArea(const MatchPreset& params, MatchArea& area, PairScratch& scratch) {
    buildProbePairs(params, area, scratch);
    measureFromCore(params.useCore, area);
}

void prepareGalleryArea(const MatchPreset& params, MatchArea& area, const MatchArea& probe,
                        PairScratch& scratch) {
    buildGalleryPairs(params, probe.pairLenBound, area, scratch);
    measureFromCore(probe.hasCore(), area);
    const size_t count = area.features.minuCount;
    area.centre = {centreOf({area.features.minuX.data(), count}),
                   centreOf({area.features.minuY.data(), count})};
}

}  // namespace primary
