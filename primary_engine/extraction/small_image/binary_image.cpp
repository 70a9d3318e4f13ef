#include "primary_engine/extraction/small_image/binary_image.h"

#include "common/bounded_list.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/stages/binarization.h"
#include "primary_engine/extraction/stages/window_sums.h"

namespace primary::small_image {
namespace {

using Hole = common::BoundedList<Point, 20>;

/// Fills the valley region at `start` and lists it in `hole`. Stops with false as soon as it proves no hole.
bool fillRegion(Point start, RowImage& binary, Hole& hole) {
    const auto reach = [&](Point p) {
        if (binary[p] != kValley) return true;
        if (hole.full() || p.y < start.y || !binary.contains(p, 1)) return false;
        binary[p] = kRidge;
        hole.append(p);
        return true;
    };
    if (!reach(start)) return false;
    // The region grows while it is walked, so the walk keeps an index.
    for (int next = 0; next < hole.size();) {
        const Point reached = hole[next++];
        for (const Point step : {Point{0, -1}, Point{1, 0}, Point{0, 1}, Point{-1, 0}}) {
            if (!reach(reached + step)) return false;
        }
    }
    return true;
}

}  // namespace

void binariseByLocalMeans(const RowImage& field, RowImage& binary, const RowImage& grey) {
    RowImage everywhere{grey.width(), grey.height()};
    binarizeTwoWindow(grey, everywhere, 3, 7);
    const uint8_t* decided = everywhere[0];
    const uint8_t* area = field[0];
    const std::span out = binary.pixels();
    for (size_t i = 0; i < out.size(); ++i) out[i] = choose(area[i] == kBackground, out[i], decided[i]);
}

void majorityFilter3(RowImage& binary) {
    const int width = binary.width();
    Sums3x3 windows{binary};
    for (int y = 0; y < binary.height(); ++y) {
        const uint16_t* sums = windows.next();
        if (y == 0) continue;
        uint8_t* row = binary[y];
        for (int x = 1; x < width; ++x) row[x] = sums[x] >= 9 * 128 ? kValley : kRidge;
    }
}

void fillSmallWhiteHoles(const RowImage& field, RowImage& binary) {
    const int width = binary.width();
    for (int y = 1; y < binary.height() - 1; ++y) {
        const uint8_t* row = binary[y];
        const uint8_t* above = binary[y - 1];
        const uint8_t* area = field[y];
        for (int x = 1; x < width - 1; ++x) {
            if (row[x] != kValley || above[x] == kValley || area[x] == kBackground) continue;
            Hole hole;
            if (fillRegion({x, y}, binary, hole)) continue;
            for (const Point p : hole) binary[p] = kValley;
            // The rest of this run belongs to the same region.
            while (x + 1 < width && row[x + 1] == kValley) ++x;
        }
    }
}

}  // namespace primary::small_image
