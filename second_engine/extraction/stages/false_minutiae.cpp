/*
 * Reduces a raw list of minutiae to the credible ones and copies them into the record. Each
 * minutia first gets its final direction, or none if it lies too near the image edge or the
 * background; the pair and row rules compare these directions, so that step has to come first. The
 * rules share one list and only mark entries in it, so references and pointers to entries stay
 * usable while a rule runs. The list is compacted between steps, and the selection comes last
 * because it depends on how many entries are left.
 */
#include "second_engine/extraction/stages/false_minutiae.h"

#include <vector>

#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/minutia_directions.h"
#include "second_engine/extraction/stages/ridge_count.h"

namespace tevKNL {
namespace {

/// Whether a background cell reaches into the square of this radius about the pixel above left of `point`.
bool isNearBackground(ConstImage orientation, Point point, int radius) {
    // The square is centred on `centre` - 1: radius 7 about 50 covers 42 to 56. Both ends are cut
    // to the area that the cells cover, so the pixel lookup stays within it.
    const auto first = [&](int centre) { return std::max(centre - 1 - radius, cellStart(0)); };
    const auto end = [&](int centre, int size) {
        return std::min(centre + radius, cellStart(cellsAlong(size)));
    };
    for (int y = first(point.y); y < end(point.y, orientation.rows()); ++y) {
        for (int x = first(point.x); x < end(point.x, orientation.cols()); ++x) {
            if (isBackground(orientation[y][x])) return true;
        }
    }
    return false;
}

uint8_t finalDirection(ConstImage skeleton, ConstImage orientation, const RawMinu& minutia) {
    const imgStd::RoiRect inner = imgStd::RoiRect{0, 0, skeleton.cols(), skeleton.rows()}.inset(8);
    const Point point = minutia.position();
    if (!inner.contains(point.y, point.x) || isNearBackground(orientation, point, 7)) return kNoDirection;
    return minutia.isEnding() ? endingDirection(skeleton, point) : bifurcationDirection(skeleton, point);
}

// Two bifurcations match in any direction when their squared gap is below 8, such as an offset of
// (2, 1) with 5, but not (2, 2) with 8. Farther apart, or with an ending involved, they must also
// point within 18 units of opposite ways.
bool isClosePair(const RawMinu& a, const RawMinu& b) {
    const int squared = squaredGap(a.position(), b.position());
    const bool opposite = foldedDifference(a.direction, b.direction) > kHalfTurn - 19;
    if (!a.isEnding() && !b.isEnding()) return squared < 8 || (squared < 36 && opposite);
    return squared < 21 && opposite;
}

/// The two of `candidates` nearest to `centre`, within 17 pixels. Of equally near ones the earlier counts.
struct NearestTwo {
    // A nearer candidate first replaces `second` and then swaps places with `first` if it beats
    // that too. Squared gaps of 200, 100 and 150 leave 100 and 150. The centre is recognised by
    // its address, so it has to be passed as the very element that the candidates point to.
    NearestTwo(const RawMinu& centre, std::span<RawMinu* const> candidates) {
        int firstGap = 300;
        int secondGap = 300;
        for (RawMinu* const candidate : candidates) {
            const int gap = squaredGap(centre.position(), candidate->position());
            if (candidate == &centre || gap >= secondGap) continue;
            second = candidate;
            secondGap = gap;
            if (gap >= firstGap) continue;
            std::swap(first, second);
            std::swap(firstGap, secondGap);
        }
    }

    RawMinu* first = nullptr;
    RawMinu* second = nullptr;  ///< null unless there are two
};

// All three must point nearly the same way, and the middle one must see the other two on nearly
// opposite sides.
bool standInRow(const RawMinu& middle, const RawMinu& a, const RawMinu& b) {
    const int towardsA = directionTowards(middle.position(), a.position());
    const int towardsB = directionTowards(middle.position(), b.position());
    return foldedDifference(middle.direction, a.direction) <= 10 &&
           foldedDifference(middle.direction, b.direction) <= 10 &&
           foldedDifference(towardsA, towardsB) >= kHalfTurn - 10;
}

struct WeighedMinutia {
    RawMinu minutia;
    int weight;
};

/// -1, 0 or 1 as `a` comes before, with or after `b`: the heavier comes first.
int cmpMinuWeight(const WeighedMinutia& a, const WeighedMinutia& b) {
    return (a.weight < b.weight) - (a.weight > b.weight);
}

}  // namespace

void DeleteFalseMinutiea(ConstImage skeleton, ConstImage orientation, Image scratch, RawMinuList& list,
                         FtrRecord& record) {
    for (RawMinu& minutia : list.entries()) {
        if (!minutia.isDeleted()) minutia.direction = finalDirection(skeleton, orientation, minutia);
    }
    // Compacting here keeps the minutiae dropped at the edge from counting as neighbours in the
    // crowding rule.
    list.compact();
    markCrowdedMinutiae(list);
    deleteClosePairs(list);
    deleteCutLineTriples(skeleton, orientation, scratch, list);
    list.compact();
    selectMinutiae(list, skeleton.rows(), skeleton.cols(), record);
}

void markCrowdedMinutiae(RawMinuList& list) {
    for (RawMinu& minutia : list.entries()) {
        // Entries already marked in this loop still count, so the outcome does not depend on the
        // order of the list. The fifth neighbour is the one that condemns.
        const auto others = std::ranges::count_if(list.entries(), [&](const RawMinu& other) {
            return &other != &minutia && squaredGap(minutia.position(), other.position()) < 20 * 20;
        });
        if (others > 4) minutia.markDeleted();
    }
}

void deleteClosePairs(RawMinuList& list) {
    for (RawMinu& a : list.entries()) {
        if (a.isDeleted()) continue;
        // The first match in list order wins, and each minutia is used up by one partner. Three
        // bifurcations with squared gaps below 8 all match one another, yet only the first two go,
        // because the third finds no unmarked partner.
        for (RawMinu& b : list.entries()) {
            if (&a == &b || b.isDeleted() || !isClosePair(a, b)) continue;
            a.markDeleted();
            b.markDeleted();
            break;
        }
    }
}

void deleteCutLineTriples(ConstImage skeleton, ConstImage orientation, Image scratch, RawMinuList& list) {
    std::vector<RawMinu*> candidates;
    for (RawMinu& minutia : list.entries()) {
        if (minutia.isEnding() && !minutia.isDeleted() &&
            isNearBackground(orientation, minutia.position(), 16)) {
            candidates.push_back(&minutia);
        }
    }
    // Endings marked in an earlier round remain candidates, and can still take one of the two
    // nearest places.
    for (RawMinu* const middle : candidates) {
        const auto hasRidgeTo = [&](const RawMinu* other) {
            return ridgeCountBetween(skeleton, scratch, middle->position(), other->position()) > 0;
        };
        const auto [a, b] = NearestTwo{*middle, candidates};
        // `b` is set only once `a` is, so testing it covers both pointers. The ridge counts come
        // last and run only for endings that stand in a row.
        if (b && standInRow(*middle, *a, *b) && hasRidgeTo(a) && hasRidgeTo(b)) {
            for (RawMinu* const ending : {middle, a, b}) ending->markDeleted();
        }
    }
}

void selectMinutiae(const RawMinuList& list, int rows, int cols, FtrRecord& record) {
    constexpr size_t kMaxSelected = 150;
    const bool tooMany = list.entries().size() > kMaxSelected;
    const auto fromBorder = [](int position, int size) { return size / 2 - std::abs(position - size / 2); };

    std::vector<WeighedMinutia> ranking;
    for (const RawMinu& minutia : list.entries()) {
        // The weight is the product of the distances to the nearer border in each direction. In
        // 300 columns and 400 rows, the point (20, 100) gets 20 * 100 = 2000.
        const int centrality =
            minutia.isDeleted() ? 0 : fromBorder(minutia.x, cols) * fromBorder(minutia.y, rows);
        ranking.push_back({minutia, tooMany ? centrality : FtrMinu::kUnratedQuality});
    }
    // When there are not too many, all weights are equal and the stable sort keeps the order of
    // the list.
    std::ranges::stable_sort(ranking, [](const auto& a, const auto& b) { return cmpMinuWeight(a, b) < 0; });

    uint8_t count = 0;
    for (const auto& [minutia, weight] : ranking) {
        // The weights descend, so after the first 0, a point on the border, nothing worth taking
        // can follow.
        if (weight == 0 || count == kMaxSelected) break;
        record.minutiae[count++] = {.x = minutia.x,
                                    .y = minutia.y,
                                    .direction = minutia.direction,
                                    .quality = FtrMinu::kUnratedQuality,
                                    .type = minutia.kind};
    }
    record.header.minuCount = count;
    record.header.level = kLevelNeighbours;
}

}  // namespace tevKNL
