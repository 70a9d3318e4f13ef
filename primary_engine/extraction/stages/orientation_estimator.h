#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/pixel_math.h"

/// Ridges run where the grey level changes least. The change is measured along four axes, 45 degrees apart.
namespace primary {

constexpr int kAxisCount = 4;

/// The step to the next pixel along the axes at 0, 45, 90 and 135 degrees.
constexpr std::array<Point, kAxisCount> kAxisSteps{{{1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

/// Writes `change(pixel, before, after)` for each pixel of row `y` and its two neighbours along `axis`. The
/// outermost pixels of the image get 0.
template <typename Change>
void changesAlong(const RowImage& grey, int y, int axis, int16_t* changes, Change change) {
    const int width = grey.width();
    if (!grey.contains({1, y}, 1)) {
        std::fill_n(changes, width, 0);
        return;
    }
    const Point step = kAxisSteps[axis];
    const uint8_t* pixels = grey[y] + 1;
    const uint8_t* before = grey[y - step.y] + 1 - step.x;
    const uint8_t* after = grey[y + step.y] + 1 + step.x;
    changes[0] = changes[width - 1] = 0;
    for (int i = 0; i < width - 2; ++i)
        changes[i + 1] = static_cast<int16_t>(change(pixels[i], before[i], after[i]));
}

/// The usual measure: the two absolute differences added up.
inline void changesAlong(const RowImage& grey, int y, int axis, int16_t* changes) {
    changesAlong(grey, y, axis, changes, [](uint8_t pixel, uint8_t before, uint8_t after) {
        return absDiff(pixel, before) + absDiff(pixel, after);
    });
}

/// A sum of absolute differences along a diagonal, scaled to the shorter step of the other two axes.
template <typename Int>
constexpr Int perUnitStep(Int diagonalChange) {
    return static_cast<Int>(static_cast<std::make_unsigned_t<Int>>(diagonalChange) * 71 / 100);
}

/// How much the grey level of some area changes along each axis. `Int` must hold 255 times any of them.
template <typename Int>
struct AxisChanges {
    Int at0;
    Int at45;
    Int at90;
    Int at135;
};

struct RidgeFlow {
    uint8_t orientation;  ///< 0..119, or kNoOrientation when the change is the same along all axes.
    uint8_t uncertainty;
};

/// An area whose strongest change is at most `contrastFloor` keeps its orientation, but is fully uncertain.
/// This has no branches, so that a loop over a row is vectorised.
template <typename Int>
[[gnu::always_inline]] inline RidgeFlow estimateFlow(AxisChanges<Int> change, Int contrastFloor) {
    constexpr Int kHalfSector = 15;

    // The ridge lies in the sector between the calmer straight axis and the calmer diagonal.
    const Int straight = std::min(change.at0, change.at90);
    const Int acrossStraight = std::max(change.at0, change.at90);
    const Int diagonal = std::min(change.at45, change.at135);
    const Int acrossDiagonal = std::max(change.at45, change.at135);
    const Int strongest = std::max(acrossStraight, acrossDiagonal);

    // Equal diagonals go to the sector that the diagonal opens: 30..60 or 90..120.
    const bool nearHorizontal = change.at0 < change.at90;
    const bool straightFirst =
        choose<Int>(nearHorizontal, change.at135 - change.at45, change.at45 - change.at135) > 0;
    const Int middle = choose<Int>(nearHorizontal, 105, 45) +
                       choose<Int>(straightFirst, choose<Int>(nearHorizontal, -90, 30), 0);

    // Within the sector it leans towards the axis that the four changes favour.
    const Int towardsStraight = 3 * (acrossStraight - acrossDiagonal) + diagonal - straight;
    const Int spread = 4 * strongest - (straight + acrossStraight + diagonal + acrossDiagonal);
    const Int lean = quotient(std::abs(towardsStraight) * kHalfSector, atLeastOne(spread));
    const Int leaning = middle + choose<Int>((towardsStraight > 0) == straightFirst, -lean, lean);
    const Int orientation = choose<Int>(leaning == kHalfTurn, 0, leaning);

    // The uncertainty is the change along the ridge over that across it, both corrected for the angle between
    // the ridge and the nearer axis.
    const bool straightIsCalmest = straight < diagonal + static_cast<Int>(straightFirst);
    const Int along = std::min(straight, diagonal);
    const Int across = choose(straightIsCalmest, acrossStraight, acrossDiagonal);
    const auto correction = static_cast<Int>(
        static_cast<std::make_unsigned_t<Int>>((kHalfSector - lean) * (across - along)) / (2 * kHalfSector));
    const Int ratio =
        quotient(std::max(along - correction, Int{0}) * kFullUncertainty, atLeastOne(across + correction));
    const bool unclear = (spread == 0) | (across == 0) | (strongest <= contrastFloor);

    return {static_cast<uint8_t>(choose<Int>(spread == 0, kNoOrientation, orientation)),
            static_cast<uint8_t>(choose<Int>(unclear, kFullUncertainty, ratio))};
}

}  // namespace primary
