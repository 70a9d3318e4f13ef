/*
 * Cuts a small square out of an image, turned to a given direction, evens it out, and judges
 * whether it shows enough change to hold ridges. The second index of a patch runs along the
 * direction and the first across it. The flatness test relies on that: it compares pixels one row
 * apart, which crosses ridges that follow the direction.
 */
#include "primary_engine/extraction/stages/ridge_patch.h"

#include <algorithm>
#include <numeric>

#include "primary_engine/extraction/stages/pixel_math.h"

namespace primary {
namespace {

// The side must be even, or `y / kHalfSide` would reach 2 in the flatness test and overrun the
// quarters.
constexpr int kHalfSide = kPatchSide / 2;
constexpr int kLast = kPatchSide - 1;

}  // namespace

RidgePatch samplePatch(const RowImage& grey, Point centre, int dir) {
    const int sine = sin10k(dir);
    const int cosine = cos10k(dir);
    RidgePatch patch;
    for (int across = -kHalfSide; across < kHalfSide; ++across) {
        for (int along = -kHalfSide; along < kHalfSide; ++along) {
            // Rotates the grid offset about the centre, with whole-number division cutting towards
            // zero. Positions outside the image read as 255.
            const Point p = centre + Point{(along * cosine - across * sine) / kTrigUnit,
                                           (along * sine + across * cosine) / kTrigUnit};
            patch[across + kHalfSide][along + kHalfSide] = grey.contains(p) ? grey[p] : 255;
        }
    }
    return patch;
}

void smoothPatch(RidgePatch& patch) {
    // The means need a copy, or they would take in pixels already smoothed.
    const RidgePatch source = patch;
    for (int y = 1; y < kLast; ++y) {
        const auto column = [&](int x) { return source[y - 1][x] + source[y][x] + source[y + 1][x]; };
        for (int x = 1; x < kLast; ++x) {
            patch[y][x] =
                static_cast<uint8_t>(static_cast<uint16_t>(column(x - 1) + column(x) + column(x + 1)) / 9);
        }
        patch[y][0] = patch[y][1];
        patch[y][kLast] = patch[y][kLast - 1];
    }
    // Has to follow the loop, so that the corners too come from finished rows.
    patch[0] = patch[1];
    patch[kLast] = patch[kLast - 1];
}

bool patchIsFlat(const RidgePatch& patch) {
    RidgePatch changes{};
    int total = 0;
    for (int y = 0; y < kLast; ++y) {
        for (int x = 0; x < kPatchSide; ++x) changes[y][x] = absDiff(patch[y][x], patch[y + 1][x]);
        total = std::accumulate(changes[y].begin(), changes[y].end(), total);
    }

    // One sharp edge must not pass for ridges.
    const int cap = 2 * (total / (kLast * kPatchSide));
    int quarters[2][2] = {};
    for (int y = 0; y < kPatchSide; ++y) {
        for (int x = 0; x < kHalfSide; ++x) {
            quarters[y / kHalfSide][0] += std::min<int>(changes[y][x], cap);
            quarters[y / kHalfSide][1] += std::min<int>(changes[y][x + kHalfSide], cap);
        }
    }

    // In hundredths of a grey level: top, bottom, left, right.
    const auto meanOfHalf = [](int a, int b) { return 100 * (a + b) / (kPatchSide * kHalfSide); };
    const std::array halves{
        meanOfHalf(quarters[0][0], quarters[0][1]), meanOfHalf(quarters[1][0], quarters[1][1]),
        meanOfHalf(quarters[0][0], quarters[1][0]), meanOfHalf(quarters[0][1], quarters[1][1])};
    // Flat if any half averages under 1.3 grey levels, or all four under 1.9 together: halves of
    // 200, 200, 120 and 280 fail by the 120, four of 180 by their sum of 720.
    return std::ranges::min(halves) < 130 || std::accumulate(halves.begin(), halves.end(), 0) < 760;
}

}  // namespace primary
