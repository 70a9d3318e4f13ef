/*
 * Moves an image's grey levels along its ridge orientations, one row at a time from the top. One
 * way smooths every pixel alike, with given or freshly estimated orientations. The other stores a
 * pass count per pixel in the low three bits of a second image, then works these counts down to 0.
 * So the counts have to be set before the smoothing that uses them up, and they share their bytes
 * with five other bits that must survive.
 */
#include "primary_engine/extraction/stages/oriented_smoothing.h"

#include <array>
#include <vector>

#include "primary_engine/extraction/stages/line_smoother.h"
#include "primary_engine/extraction/stages/pixel_orientation.h"
#include "primary_engine/extraction/stages/singular_points.h"

namespace primary {
namespace {

// Tabulates the ramp, rounded to whole levels. With low 20, high 30, base 1 and scale 3,
// uncertainty 25 climbs 5 * 3 = 15, which gives (15 - 5) / 10 + 1 = 2 steps and so level 3. A ramp
// whose `high` is not above `low` stays at `base`, which also avoids a division by zero.
std::array<uint8_t, 256> levelsByUncertainty(const LevelRamp& ramp) {
    const int span = ramp.high - ramp.low;
    std::array<uint8_t, 256> levels{};
    for (int uncertainty = 0; uncertainty <= kFullUncertainty; ++uncertainty) {
        const int64_t excess = std::max(std::min<int>(uncertainty, ramp.high) - ramp.low, 0);
        const int64_t climbed = excess * ramp.scale;
        const int64_t steps = span > 0 && climbed >= span / 2 ? (climbed - span / 2) / span + 1 : 0;
        levels[uncertainty] = static_cast<uint8_t>(std::clamp<int64_t>(ramp.base + steps, 0, kLevelBits));
    }
    return levels;
}

int highestLevel(const RowImage& levels) {
    uint8_t highest = 0;
    for (const uint8_t cell : levels.pixels()) highest = std::max<uint8_t>(highest, cell & kLevelBits);
    return highest;
}

}  // namespace

void orientedSmooth(RowImage& image, const RowImage& field) {
    LineSmoother smoother{image};
    for (int y = 0; y < image.height(); ++y) {
        smoother.nextRow(field[y]);
        smoother.smooth(0, image.width());
    }
}

void binaryOrientedSmooth(RowImage& image, int radius, int passes) {
    std::vector<uint8_t> cells(image.width());
    for (int pass = 0; pass < passes; ++pass) {
        // A scan runs down the image once, so each pass needs a new one, which then reads what the
        // previous pass left.
        OrientationScan scan{image, radius};
        LineSmoother smoother{image};
        for (int y = 0; y < image.height(); ++y) {
            // The scan must take its row before the smoother overwrites it. `cells` starts as
            // zeros and the scan keeps mask bits, so no pixel counts as background here.
            scan.nextOrientations(cells.data());
            smoother.nextRow(cells.data());
            smoother.smooth(0, image.width());
        }
    }
}

void ridgeOrientationLevels(const RowImage& image, RowImage& field, RowImage& levels,
                            const FtrSingularPoints& singularPoints, int radius, const LevelRamp& ramp) {
    const int width = image.width();
    const std::array<uint8_t, 256> levelAt = levelsByUncertainty(ramp);
    OrientationScan scan{image, radius};
    std::vector<uint8_t> scratch(width);
    uint8_t* const wanted = scratch.data();
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* cells = field[y];
        scan.next(cells, wanted);
        // The scratch row holds uncertainties up to here and levels from here on.
        for (int x = 0; x < width; ++x) wanted[x] = levelAt[wanted[x]];
        forEachNearSingularPoint(singularPoints, y, width, [&](int x) { wanted[x] = 0; });
        uint8_t* row = levels[y];
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<uint8_t>((row[x] & ~kLevelBits) |
                                          choose<uint8_t>(isBackground(cells[x]), 0, wanted[x]));
        }
    }
}

void levelSmooth(RowImage& image, const RowImage& field, RowImage& levels) {
    const int width = image.width();
    std::vector<uint8_t> scratch(width);
    uint8_t* const due = scratch.data();
    // A pixel of level 3 is smoothed in the first three passes, one of level 1 in the first alone.
    for (int passes = highestLevel(levels); passes > 0; --passes) {
        LineSmoother smoother{image};
        for (int y = 0; y < image.height(); ++y) {
            uint8_t* row = levels[y];
            for (int x = 0; x < width; ++x) {
                due[x] = (row[x] & kLevelBits) != 0 ? 1 : 0;
                // Taking 1 only from a level above 0 cannot borrow from the upper bits.
                row[x] -= due[x];
            }
            // Called even for a row with nothing due, to keep the smoother in step with `y`.
            smoother.nextRow(field[y]);
            for (int from = findPixel(due, 0, width, 1); from < width;) {
                const int to = findPixel(due, from, width, 0);
                smoother.smooth(from, to);
                from = findPixel(due, to, width, 1);
            }
        }
    }
}

}  // namespace primary
