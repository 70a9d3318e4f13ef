/*
 * Sifts minutia candidates and turns the best into the final list. removeFalseMinutiae drops those
 * that the neighbourhood makes doubtful, rateMinutiaQuality scores candidates by coherence, and
 * selectMinutiae drops the weak ones, sorts the others and fills the list. The rating has to come
 * before the selection, since an unrated candidate has quality 0 and would be dropped. Deletion is
 * a negative `dir`, and the entries go only when the list is compacted.
 */
#include "primary_engine/extraction/small_image/minutia_selection.h"

#include <algorithm>

#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

/// A deleted candidate keeps its place until the list is compacted, and still counts as a neighbour.
constexpr int kDeleted = -1;

/// How far around a minutia its quality and its deviation are measured.
constexpr int kRatingReach = 10;

void compact(MinuCandList& candidates) {
    std::erase_if(candidates, [](const MinuCand& candidate) { return candidate.isDeleted(); });
}

/// Deletes each candidate of the range together with the first other one that makes a pair with it.
template <typename Iterator, typename IsPair>
void deletePairs(Iterator begin, Iterator end, IsPair isPair) {
    // A deleted candidate can still form a pair unless `isPair` rules it out. If b is near both a
    // and c, a and b delete each other and c then goes because of b.
    for (Iterator one = begin; one != end; ++one) {
        const Iterator other = std::find_if(
            begin, end, [&](const MinuCand& each) { return &each != &*one && isPair(*one, each); });
        if (other != end) one->dir = other->dir = kDeleted;
    }
}

bool areWithin(int distance, Point a, Point b) { return squaredDistance(a, b) < distance * distance; }

bool isInCluster(Point p, const MinuCandList& candidates) {
    const auto isNear = [&](const MinuCand& other) { return areWithin(16, p, other.position); };
    // The candidate finds itself at distance 0, hence the minus one. Six others closer than 16
    // pixels make a cluster.
    return std::ranges::count_if(candidates, isNear) - 1 > 5;
}

bool isAtEdgeOfFinger(Point p, const RowImage& field) {
    constexpr int kReach = 8;
    // This comes first so that the samples below stay inside the field.
    if (!field.contains(p, kReach)) return true;
    for (int y = p.y - kReach; y < p.y + kReach; y += 2) {
        for (int x = p.x - kReach; x < p.x + kReach; x += 2) {
            if (!hasOrientation(field[y][x])) return true;
        }
    }
    return false;
}

bool isAtCore(Point p, const SgPointSet& points) {
    return std::ranges::any_of(points.cores,
                               [&](const Core& core) { return areWithin(16, p, core.position); });
}

/// A selection sort: the order that it leaves among equals shows in the template.
void sortBestFirst(MinuCandList& candidates) {
    // With qualities A 20, B 20 and C 30, the first swap exchanges A and C and leaves C, B, A. A
    // stable sort would leave C, A, B and so change the template.
    for (auto place = candidates.begin(); place != candidates.end(); ++place)
        std::iter_swap(place, std::ranges::max_element(place, candidates.end(), {}, &MinuCand::quality));
}

}  // namespace

bool isBrokenRidgePair(const MinuCand& a, const MinuCand& b) {
    const int gap = std::max(std::abs(a.position.x - b.position.x), std::abs(a.position.y - b.position.y));
    // The gap is the larger of the two coordinate differences, not the straight distance.
    if (gap > 13) return false;
    // An ending points into its ridge, so the two ends of a break point away from each other.
    const int leastAngle = gap < 7 ? 97 : 100;
    const int towardsB = lineDir(a.position, b.position);
    // A full turn has 240 steps, so 97 is 145.5 degrees and 100 is 150. Two ends in line with each
    // other give 120 on both sides.
    return dirDiff(a.dir, towardsB) >= leastAngle && dirDiff(b.dir, oppositeDir(towardsB)) >= leastAngle;
}

void removeFalseMinutiae(MinuCandList& candidates, const SgPointSet& points, const RowImage& field) {
    const auto isEnding = [](const MinuCand& c) { return c.type == kEnding && !c.isDeleted(); };
    // Each candidate takes the first partner found, so the backward walk affects which ones go.
    // Deleted ones are left out here, as their `dir` no longer holds a direction.
    deletePairs(candidates.rbegin(), candidates.rend(), [&](const MinuCand& a, const MinuCand& b) {
        return isEnding(a) && isEnding(b) && isBrokenRidgePair(a, b);
    });
    // This test needs only positions, so an ending deleted above still takes a neighbour within 4
    // pixels with it.
    deletePairs(candidates.rbegin(), candidates.rend(), [](const MinuCand& a, const MinuCand& b) {
        return squaredDistance(a.position, b.position) <= 16;
    });
    // Nothing leaves the list during this loop. Clusters therefore count deleted neighbours too,
    // and the outcome does not depend on the order of the candidates.
    for (MinuCand& candidate : candidates) {
        const Point p = candidate.position;
        if (isInCluster(p, candidates) || isAtEdgeOfFinger(p, field) || isAtCore(p, points))
            candidate.dir = kDeleted;
    }
    compact(candidates);
}

void rateMinutiaQuality(MinuCandList& candidates, const RowImage& coherence) {
    // Five cells at half resolution are ten pixels, so up to 121 cells are averaged.
    constexpr int kReach = kRatingReach / 2;
    for (MinuCand& candidate : candidates) {
        const Point centre{candidate.position.x / 2, candidate.position.y / 2};
        int sum = 0;
        int count = 0;
        for (int y = centre.y - kReach; y <= centre.y + kReach; ++y) {
            for (int x = centre.x - kReach; x <= centre.x + kReach; ++x) {
                // Cells outside the map are left out of both the sum and the count.
                if (!coherence.contains({x, y})) continue;
                // The cap keeps the quality within 0..63.
                sum += std::min<int>(coherence[y][x], 63);
                ++count;
            }
        }
        candidate.quality = count == 0 ? 0 : sum / count;
    }
}

void removeOpposedPairs(MinuCandList& candidates) {
    deletePairs(candidates.begin(), candidates.end(), [](const MinuCand& a, const MinuCand& b) {
        // Both must be rated below 35, so a good candidate is not lost to a poor neighbour.
        return a.quality < 35 && b.quality < 35 && areWithin(8, a.position, b.position) &&
               dirDiff(a.dir, b.dir) > 100;
    });
    // This also drops the candidates that selectMinutiae marked before the call.
    compact(candidates);
}

int orientationDeviation(Point point, const RowImage& field) {
    // The window is clipped to the field, and every second pixel in each direction is sampled.
    const Point last{std::min(point.x + kRatingReach, field.width() - 1),
                     std::min(point.y + kRatingReach, field.height() - 1)};
    int sum = 0;
    int count = 0;
    for (int y = std::max(point.y - kRatingReach, 0); y <= last.y; y += 2) {
        for (int x = std::max(point.x - kRatingReach, 0); x <= last.x; x += 2) {
            if (field[y][x] == kBackground) continue;
            // The negative difference to an undefined orientation weighs as a very large one.
            sum += static_cast<uint8_t>(ortDiff(field[point], field[y][x]));
            ++count;
        }
    }
    // A mean difference of 15 steps gives 255 * 15 / 60 = 63. From 30 steps, or 45 degrees, the
    // value stays at 127.
    return count == 0 ? 0 : std::min(255 * sum / (kQuarterTurn * count), 127);
}

MinuList selectMinutiae(MinuCandList candidates, const RowImage& field) {
    for (MinuCand& candidate : candidates) {
        if (candidate.quality <= 10) candidate.dir = kDeleted;
    }
    removeOpposedPairs(candidates);
    sortBestFirst(candidates);

    MinuList list;
    for (const MinuCand& candidate : candidates) {
        // The list is sorted by now, so the weakest are the ones left out when it is full.
        if (list.full()) break;
        // No deleted candidate is left here, so `dir` is within 0..239 and fits a byte.
        list.append({.x = static_cast<int16_t>(candidate.position.x),
                     .y = static_cast<int16_t>(candidate.position.y),
                     .dir = static_cast<uint8_t>(candidate.dir),
                     .deviation = static_cast<uint8_t>(orientationDeviation(candidate.position, field)),
                     .quality = static_cast<uint8_t>(candidate.quality),
                     .type = candidate.type});
    }
    return list;
}

}  // namespace primary::small_image
