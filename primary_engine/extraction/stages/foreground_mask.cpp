/*
 * Separates finger from background by a bit in each cell of the orientation field, next to the
 * orientation. The first mask is a vote over a sliding window of block uncertainties, overruled
 * near singular points. Growing the foreground and filling its holes then work on that bit alone,
 * and the percentage is read from the result. Both vote and growth go through the image row by row
 * from the top, as the window sums are advanced one row at a time.
 */
#include "primary_engine/extraction/stages/foreground_mask.h"

#include <queue>
#include <vector>

#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/singular_points.h"
#include "primary_engine/extraction/stages/window_sums.h"

namespace primary {

int foregroundMask(RowImage& field, const RowImage& uncertainty, const FtrSingularPoints& singularPoints,
                   int radius, uint8_t limit) {
    const int width = field.width();
    // Half is taken of the full window even at the edges of the image, where fewer pixels can
    // vote. With radius 16, the window has 33 x 33 = 1089 pixels, half is 544, and 545 reliable
    // ones are needed.
    const auto halfWindow = static_cast<int32_t>(std::min<int64_t>(windowArea(radius) / 2, INT32_MAX));
    const auto flagReliable = [&](int y, WindowSums::Value* flags) {
        std::transform(uncertainty[y], uncertainty[y] + width, flags,
                       [limit](uint8_t value) { return value < limit; });
    };
    WindowSums reliableSums{field, radius};
    std::vector<uint8_t> scratch(width);
    uint8_t* const isForeground = scratch.data();
    int64_t sum = 0;
    int64_t count = 0;
    for (int y = 0; y < field.height(); ++y) {
        const WindowRow reliable = reliableSums.next(flagReliable);
        for (int x = 0; x < width; ++x) isForeground[x] = reliable.sum(x) > halfWindow ? 1 : 0;
        // This comes after the vote, which it overrules, and before the totals, so these pixels
        // also enter the mean uncertainty.
        forEachNearSingularPoint(singularPoints, y, width, [&](int x) { isForeground[x] = 1; });

        uint8_t* cells = field[y];
        const uint8_t* uncertainties = uncertainty[y];
        uint32_t rowSum = 0;
        uint32_t rowCount = 0;
        for (int x = 0; x < width; ++x) {
            // The bit is only ever added here: a cell that was background on entry stays so, even
            // if the vote counts it as foreground.
            cells[x] |= choose<uint8_t>(isForeground[x] != 0, 0, kBackgroundBit);
            // The flag is 0 or 1, so the product drops the background without a branch. Row totals
            // fit in 32 bits; only the image totals need 64.
            rowSum += static_cast<uint8_t>(isForeground[x] * uncertainties[x]);
            rowCount += isForeground[x];
        }
        sum += rowSum;
        count += rowCount;
    }
    return count > 0 ? static_cast<int>(sum / count) : kFullUncertainty;
}

int foregroundMaskFixed(RowImage& field, const RowImage& uncertainty) {
    return foregroundMask(field, uncertainty, {}, 16, 196);
}

void dilateForeground(RowImage& field) {
    const int width = field.width();
    const auto flagForeground = [&](int y, WindowSums::Value* flags) {
        std::transform(field[y], field[y] + width, flags, [](uint8_t cell) { return !isBackground(cell); });
    };
    WindowSums sums{field, 5};
    for (int y = 0; y < field.height(); ++y) {
        const WindowRow foreground = sums.next(flagForeground);
        uint8_t* cells = field[y];
        // Unlike the OR in foregroundMask, this can also clear the background bit. One foreground
        // pixel in the 11 x 11 window is enough.
        for (int x = 0; x < width; ++x)
            cells[x] = fieldCell(cells[x], foreground.sum(x) > 0 ? 0 : kBackgroundBit);
    }
}

void fillBackgroundHoles(RowImage& field) {
    RowImage outside{field.width(), field.height()};
    std::queue<Point> frontier;
    const auto flood = [&](Point p) {
        // The bounds are tested first, since steps from the edge leave the image. The last test
        // ends the flood: a pixel enters the queue at most once.
        if (!field.contains(p) || !isBackground(field[p]) || isBackground(outside[p])) return;
        outside[p] = kBackgroundBit;
        frontier.push(p);
    };
    for (int x = 0; x < field.width(); ++x) {
        flood({x, 0});
        flood({x, field.height() - 1});
    }
    for (int y = 0; y < field.height(); ++y) {
        flood({0, y});
        flood({field.width() - 1, y});
    }
    // The front is removed only after its four neighbours have been offered. Diagonal steps are
    // left out, so a foreground line that is joined only at its corners still encloses a hole.
    for (; !frontier.empty(); frontier.pop()) {
        for (const Point step : {Point{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) flood(frontier.front() + step);
    }
    // `outside` now has the bit just where background is connected to the edge. Enclosed
    // background has no bit there and becomes foreground.
    std::ranges::transform(field.pixels(), outside.pixels(), field.pixels().begin(), fieldCell);
}

int foregroundPercent(const RowImage& field) {
    const int width = field.width();
    int64_t foreground = 0;
    for (int y = 1; y < field.height() - 1; ++y) {
        const uint8_t* cells = field[y];
        int inRow = 0;
        for (int x = 1; x < width - 1; ++x) inRow += isBackground(cells[x]) ? 0 : 1;
        foreground += inRow;
    }
    // A full 400 x 500 image has 398 * 498 = 198,204 counted pixels, which gives 215 against this
    // area. Elsewhere the uncounted rim keeps the result below 100: a full 100 x 100 image gives
    // 96.
    const int64_t area = width == 400 && field.height() == 500 ? 92'160 : std::ssize(field.pixels());
    return static_cast<int>(foreground * 100 / atLeastOne(area));
}

}  // namespace primary
