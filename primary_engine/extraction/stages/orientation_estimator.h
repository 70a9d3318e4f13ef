#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/lanes.h"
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
template <typename Number>
Number perUnitStep(Number diagonalChange) {
    return lanes::fractionOf<71, 100>(diagonalChange);
}

/// How much the grey level of some area changes along each axis. `Number` is int64_t for one area, or
/// lanes::Lanes for four, and must hold 255 times any change.
template <typename Number>
struct AxisChanges {
    Number at0;
    Number at45;
    Number at90;
    Number at135;
};

template <typename Number>
struct RidgeFlow {
    Number orientation;  ///< 0..119, or kNoOrientation when the change is the same along all axes.
    Number uncertainty;  ///< 0..255
};

/// An area whose strongest change is at most `contrastFloor` (0 or more) keeps its orientation, but is fully
/// uncertain. Inlining lets the compiler drop the half that a caller does not read.
template <typename Number>
[[gnu::always_inline]] inline RidgeFlow<Number> estimateFlow(AxisChanges<Number> change,
                                                             Number contrastFloor) {
    using lanes::abs, lanes::max, lanes::min, lanes::quotient, lanes::timesSignOf;
    constexpr int kHalfSector = 15;
    const Number zero{};

    // The ridge lies in the sector between the calmer straight axis and the calmer diagonal.
    const Number straight = min(change.at0, change.at90);
    const Number diagonal = min(change.at45, change.at135);
    const Number acrossStraight = max(change.at0, change.at90);
    const Number acrossDiagonal = max(change.at45, change.at135);
    const Number strongest = max(acrossStraight, acrossDiagonal);
    const auto nearHorizontal = change.at0 < change.at90;
    const auto pastAxis = nearHorizontal ? change.at45 < change.at135 : change.at135 < change.at45;

    // From the middle of the sector it leans towards the side that the four changes favour.
    const Number towardsStraight = 3 * (acrossStraight - acrossDiagonal) + diagonal - straight;
    const Number spread = 4 * strongest - (straight + diagonal + acrossStraight + acrossDiagonal);
    const Number lean = quotient(abs(towardsStraight) * kHalfSector, max(spread, zero + 1));
    const Number fromAxis = kHalfSector - timesSignOf(lean, towardsStraight);
    const Number angle = (nearHorizontal ? zero : zero + kQuarterTurn) + (pastAxis ? fromAxis : -fromAxis);
    const Number orientation = angle + (angle < 0 ? zero + kHalfTurn : zero);

    // The uncertainty is the change along the ridge over that across it. Both are taken from the nearest axes
    // and corrected for the angle between those and the ridge.
    const Number along = min(straight, diagonal);
    const Number across =
        straight < diagonal + (pastAxis ? zero + 1 : zero) ? acrossStraight : acrossDiagonal;
    const Number correction = lanes::fractionOf<1, 2 * kHalfSector>((kHalfSector - lean) * (across - along));
    const Number ratio = quotient(max(along - correction, zero) * 255, max(across + correction, zero + 1));
    const auto isClear = min(min(spread, across), strongest - contrastFloor) > 0;

    return {spread == 0 ? zero + int{kNoOrientation} : orientation,
            isClear ? ratio : zero + int{kFullUncertainty}};
}

}  // namespace primary
