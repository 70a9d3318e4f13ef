#include "primary_engine/extraction/small_image/binary_image.h"

#include "primary_engine/extraction/small_image/grey_filters.h"
#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/short_list.h"
#include "primary_engine/extraction/small_image/window_sums.h"

namespace primary::small_image {
namespace {

using Hole = ShortList<Point, 20>;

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
    for (int next = 0; next < hole.size(); ++next) {
        for (const Point step : {Point{0, -1}, Point{1, 0}, Point{0, 1}, Point{-1, 0}}) {
            if (!reach(hole[next] + step)) return false;
        }
    }
    return true;
}

}  // namespace

void binariseByLocalMeans(const RowImage& field, RowImage& binary, const RowImage& grey) {
    const RowImage narrowMeans = windowMeans(grey, 3);
    const RowImage wideMeans = windowMeans(grey, 7);
    const uint8_t* narrow = narrowMeans[0];
    const uint8_t* wide = wideMeans[0];
    const uint8_t* area = field[0];
    const uint8_t* pixel = grey[0];
    const std::span out = binary.pixels();
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t value = pixel[i] < (narrow[i] + wide[i]) / 2 ? kRidge : kValley;
        out[i] = area[i] == kBackground ? out[i] : value;
    }
}

RowImage majorityFilter3(const RowImage& binary) {
    const int width = binary.width();
    RowImage voted = binary;
    WindowSums window{binary.pixels(), width, 1};
    for (int y = 0; y < binary.height(); ++y) {
        const uint32_t* sums = window.nextRow();
        if (y == 0) continue;
        uint8_t* out = voted[y];
        for (int x = 1; x < width; ++x) out[x] = sums[x] >= 9 * 128 ? kValley : kRidge;
    }
    return voted;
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
