/*
 * Measures how much of the foreground lies on a border between ridge and valley. Each row is first
 * flagged for foreground and counted, then reduced to the pixels with a mixed 3 x 3 neighbourhood
 * and counted again; the ratio of the counts is the result. One function does this in a window
 * around each pixel and corrects for orientation, the other once for the whole image. The 3 x 3
 * sums advance by one row per call, so they must be drawn exactly once for each flagged row.
 */
#include "primary_engine/extraction/stages/ridge_density.h"

#include <array>
#include <numeric>

#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/window_sums.h"

namespace primary {
namespace {

using Flag = WindowSums::Value;

/// Percent, by orientation. A diagonal ridge is a staircase, and has more edge pixels than its length.
constexpr auto densityFactor = [] {
    constexpr uint8_t kUpToDiagonal[] = {100, 100, 100, 99, 99, 99, 98, 97, 96, 95, 95, 93, 92, 91, 90, 89,
                                         88,  87,  86,  85, 84, 83, 82, 81, 80, 79, 79, 79, 78, 78, 78};
    // One entry for each value that the orientation bits can hold, so kNoOrientation is a valid
    // index and keeps 100.
    std::array<uint8_t, kOrientationBits + 1> factors{};
    factors.fill(100);
    for (int orientation = 0; orientation < kHalfTurn; ++orientation) {
        // The table covers 0 to 45 degrees and is mirrored for the rest: orientations 75 and 105
        // are both 15 units from an axis and get 89.
        const int pastAxis = orientation % kQuarterTurn;
        factors[orientation] = kUpToDiagonal[std::min(pastAxis, kQuarterTurn - pastAxis)];
    }
    return factors;
}();

/// Sets `flags` to 1 at the foreground pixels of row `y` that have all eight neighbours, and to 0 elsewhere.
void flagForeground(const RowImage& field, int y, Flag* flags) {
    const int width = field.width();
    std::fill_n(flags, width, 0);
    if (y == 0 || y == field.height() - 1) return;
    const uint8_t* cells = field[y];
    for (int x = 1; x < width - 1; ++x) flags[x] = isBackground(cells[x]) ? 0 : 1;
}

/// Clears the flags of the pixels whose 3 x 3 pixels are all ridge or all valley.
void keepEdges(const uint16_t* sums3x3, int width, Flag* flags) {
    for (int x = 0; x < width; ++x) {
        // With values 0 and 255, nine ridge pixels sum to 0 and nine valley pixels to 2,295, both
        // outside 9..2,286. A single odd pixel gives 255 or 2,040, both inside.
        flags[x] = choose<Flag>(sums3x3[x] >= 9 * 1 && sums3x3[x] <= 9 * 254, flags[x], 0);
    }
}

}  // namespace

void ridgeDensityMap(RowImage& binary, const RowImage& field, int radius) {
    const int width = binary.width();
    Sums3x3 neighbourhoods{binary};
    WindowSums foregroundSums{binary, radius};
    WindowSums edgeSums{binary, radius};
    for (int y = 0; y < binary.height(); ++y) {
        const WindowRow foreground =
            foregroundSums.next([&](int v, Flag* flags) { flagForeground(field, v, flags); });
        const WindowRow edges = edgeSums.next([&](int v, Flag* flags) {
            flagForeground(field, v, flags);
            keepEdges(neighbourhoods.next(), width, flags);
        });
        const uint8_t* cells = field[y];
        uint8_t* row = binary[y];
        // The row holds the factors for now; the next loop multiplies them in.
        for (int x = 0; x < width; ++x) row[x] = densityFactor[orientationOf(cells[x])];
        for (int x = 0; x < width; ++x) {
            // Edges are a subset of the foreground, so the share is at most 255. With 40 edges
            // among 100 foreground pixels it is 102, and on a diagonal ridge 102 * 78 / 100 = 79.
            // Without foreground both sums are 0, and the divisor becomes 1.
            const auto share =
                static_cast<uint8_t>(quotient(edges.sum(x) * 255, atLeastOne(foreground.sum(x))));
            row[x] = static_cast<uint8_t>(static_cast<uint16_t>(share * row[x]) / 100);
        }
    }
}

uint8_t ridgeEdgeRatio(const RowImage& binary, const RowImage& field) {
    Sums3x3 neighbourhoods{binary};
    std::vector<Flag> flags(binary.width());
    int64_t foreground = 0;
    int64_t edges = 0;
    for (int y = 0; y < binary.height(); ++y) {
        flagForeground(field, y, flags.data());
        // Counted before keepEdges clears flags in the same row.
        foreground += std::accumulate(flags.begin(), flags.end(), 0);
        keepEdges(neighbourhoods.next(), binary.width(), flags.data());
        edges += std::accumulate(flags.begin(), flags.end(), 0);
    }
    return static_cast<uint8_t>(edges * 255 / atLeastOne(foreground));
}

}  // namespace primary
