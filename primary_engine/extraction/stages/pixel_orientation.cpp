/*
 * Turns grey-level changes, summed over a square window along four axes, into an orientation and
 * an uncertainty per pixel. A scan advances its four window sums together by one row, estimates
 * into its own row buffers, and then copies out what was asked for. That is what lets the
 * whole-image functions write results back into the image being scanned. Squared differences take
 * a separate path, because their sums need more room.
 */
#include "primary_engine/extraction/stages/pixel_orientation.h"

#include <limits>

namespace primary {
namespace {

using AxisWindows = std::array<WindowRow, kAxisCount>;

// The most that one pixel can add to a window: two absolute differences of 255 each.
constexpr int64_t kLargestChange = 2 * 255;

// All four axes share one radius, so their sums cover equally many pixels and can be compared
// directly.
std::array<WindowSums, kAxisCount> sumsPerAxis(const RowImage& grey, int radius) {
    return {{{grey, radius}, {grey, radius}, {grey, radius}, {grey, radius}}};
}

/// Works on whole groups of pixels, for which `orientations` and `uncertainties` have room.
template <bool kOrientations, bool kUncertainties>
void estimateRow(const AxisWindows& windows, int width, int32_t contrastFloor, uint8_t* orientations,
                 uint8_t* uncertainties) {
    // The last group may run past `width`, which is why the scan's buffers are longer than a row
    // by lanes::kCount.
    const auto [at0, at45, at90, at135] = windows;
    for (ptrdiff_t x = 0; x < width; x += lanes::kCount) {
        const auto sums = [x](const WindowRow& row) {
            // A window's sum is the difference of two running totals, so its cost does not grow
            // with the radius.
            return lanes::loadDifference(row.totalThrough + x, row.totalBefore + x);
        };
        // Diagonal neighbours lie about 1.41 times as far apart, so their changes are scaled down
        // before the axes are compared.
        const auto flow = estimateFlow<lanes::Lanes>(
            {sums(at0), perUnitStep(sums(at45)), sums(at90), perUnitStep(sums(at135))},
            lanes::broadcast(contrastFloor));
        if constexpr (kOrientations) lanes::storeBytes(orientations + x, flow.orientation);
        if constexpr (kUncertainties) lanes::storeBytes(uncertainties + x, flow.uncertainty);
    }
}

/// For windows whose sums are too large for estimateRow: those of a radius above 63.
void estimateWideRow(const AxisWindows& windows, int width, int64_t contrastFloor, uint8_t* orientations,
                     uint8_t* uncertainties) {
    for (int x = 0; x < width; ++x) {
        const auto sum = [&](int axis) { return int64_t{windows[axis].sum(x)}; };
        const auto flow =
            estimateFlow<int64_t>({sum(0), perUnitStep(sum(1)), sum(2), perUnitStep(sum(3))}, contrastFloor);
        orientations[x] = static_cast<uint8_t>(flow.orientation);
        uncertainties[x] = static_cast<uint8_t>(flow.uncertainty);
    }
}

// At most 2 * 255 * 255 = 130,050, well beyond the 32,767 that an int16_t can hold.
int squaredChange(int pixel, int before, int after) {
    return (pixel - before) * (pixel - before) + (pixel - after) * (pixel - after);
}

/// Squared changes outgrow both a window's values and its sum, so their low byte and the rest are summed
/// apart.
void orientationFromSquares(const RowImage& grey, RowImage& field, int radius) {
    // The largest value, 130,050, splits into 508 * 256 + 2, and both parts fit a window's values.
    const auto lowPart = [](int pixel, int before, int after) {
        return squaredChange(pixel, before, after) % 256;
    };
    const auto highPart = [](int pixel, int before, int after) {
        return squaredChange(pixel, before, after) / 256;
    };
    const auto nextRow = [&](auto& sums, auto part) {
        AxisWindows windows{};
        for (int axis = 0; axis < kAxisCount; ++axis) {
            windows[axis] =
                sums[axis].next([&](int y, int16_t* values) { changesAlong(grey, y, axis, values, part); });
        }
        return windows;
    };
    // The two sets of sums must move on together, since each row joins the low and high parts of
    // the same window.
    auto lowSums = sumsPerAxis(grey, radius);
    auto highSums = sumsPerAxis(grey, radius);
    for (int y = 0; y < grey.height(); ++y) {
        const AxisWindows low = nextRow(lowSums, lowPart);
        const AxisWindows high = nextRow(highSums, highPart);
        for (int x = 0; x < grey.width(); ++x) {
            const auto sum = [&](int axis) { return int64_t{high[axis].sum(x)} * 256 + low[axis].sum(x); };
            // A diagonal step is longer by the square root of 2, so its squared change is halved,
            // where absolute changes are scaled by 0.71. The contrast floor of 0 has no effect
            // here, as it bears on the uncertainty alone, which is dropped.
            const auto flow = estimateFlow<int64_t>({sum(0), sum(1) / 2, sum(2), sum(3) / 2}, 0);
            field[y][x] = fieldCell(static_cast<uint8_t>(flow.orientation), field[y][x]);
        }
    }
}

}  // namespace

// The floor is a sum over the window, with two differences per pixel: an area of 225 and a
// `contrastMin` of 4 give 225 * 2 * 4 = 1,800. It is computed from m_windowArea, which must
// therefore stay declared before it.
OrientationScan::OrientationScan(const RowImage& grey, int radius, uint8_t contrastMin)
    : m_grey{grey},
      m_windowArea{windowArea(radius)},
      m_contrastFloor{m_windowArea * 2 * contrastMin},
      m_changes{sumsPerAxis(grey, radius)},
      m_orientations(grey.width() + lanes::kCount),
      m_uncertainties(grey.width() + lanes::kCount) {}

// A result that is switched off has its copy compiled out, so its pointer may be null.
template <bool kOrientations, bool kUncertainties>
void OrientationScan::scanRow(uint8_t* cells, uint8_t* uncertainties) {
    AxisWindows windows{};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        windows[axis] =
            m_changes[axis].next([&](int y, int16_t* values) { changesAlong(m_grey, y, axis, values); });
    }
    const int width = m_grey.width();
    // The estimate multiplies sums by up to 255, which must fit 32 bits. A window of 127 by 127
    // reaches 16,129 * 510 * 255 = 2,097,576,450 and still fits; one of 129 by 129 reaches
    // 2,164,162,050 and takes the 64-bit path.
    if (m_windowArea * kLargestChange * kFullUncertainty <= std::numeric_limits<int32_t>::max()) {
        estimateRow<kOrientations, kUncertainties>(windows, width, static_cast<int32_t>(m_contrastFloor),
                                                   m_orientations.data(), m_uncertainties.data());
    } else {
        estimateWideRow(windows, width, m_contrastFloor, m_orientations.data(), m_uncertainties.data());
    }
    // `cells` is both input and output: each cell supplies the mask bit for its new orientation.
    if constexpr (kOrientations)
        std::transform(m_orientations.data(), m_orientations.data() + width, cells, cells, fieldCell);
    if constexpr (kUncertainties) std::copy_n(m_uncertainties.data(), width, uncertainties);
}

void OrientationScan::next(uint8_t* cells, uint8_t* uncertainties) {
    scanRow<true, true>(cells, uncertainties);
}
void OrientationScan::nextOrientations(uint8_t* cells) { scanRow<true, false>(cells, nullptr); }
void OrientationScan::nextUncertainties(uint8_t* uncertainties) {
    scanRow<false, true>(nullptr, uncertainties);
}

// Each row of `grey` is overwritten only once the scan has delivered the result for it.
void pixelOrientation(RowImage& grey, RowImage& field, int radius, uint8_t contrastMin) {
    OrientationScan scan{grey, radius, contrastMin};
    for (int y = 0; y < grey.height(); ++y) scan.next(field[y], grey[y]);
}

void pixelOrientationOnly(const RowImage& grey, RowImage& field, int radius, bool squared) {
    if (squared) {
        orientationFromSquares(grey, field, radius);
        return;
    }
    OrientationScan scan{grey, radius};
    for (int y = 0; y < grey.height(); ++y) scan.nextOrientations(field[y]);
}

void pixelUncertainty(RowImage& grey, int radius, uint8_t contrastMin) {
    OrientationScan scan{grey, radius, contrastMin};
    for (int y = 0; y < grey.height(); ++y) scan.nextUncertainties(grey[y]);
}

void pixelOrientationField(RowImage& grey, RowImage& field, int orientationRadius, int uncertaintyRadius,
                           uint8_t contrastMin, bool squared) {
    // One scan can serve both results only if they share the window and the measure; `squared`
    // affects the orientation alone.
    if (orientationRadius == uncertaintyRadius && !squared) {
        pixelOrientation(grey, field, orientationRadius, contrastMin);
    } else {
        // The orientations must come first, because the next call replaces the grey levels they
        // are read from.
        pixelOrientationOnly(grey, field, orientationRadius, squared);
        pixelUncertainty(grey, uncertaintyRadius, contrastMin);
    }
}

}  // namespace primary
