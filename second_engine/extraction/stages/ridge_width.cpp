#include "second_engine/extraction/stages/ridge_width.h"

#include <cstdlib>
#include <vector>

#include "image_library/image_pool.h"
#include "image_library/img_proc.h"
#include "second_engine/extraction/debug/debug_output.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/kernels.h"

namespace tevKNL {
namespace {

constexpr int kMinPeriod = 4;
constexpr int kMaxPeriod = 12;

/// The grey level's slope along a line across the ridges.
using Slopes = std::array<int16_t, 2 * SamplingLine::kSteps - 3>;

Slopes slopesAcross(ConstImage source, int y, int x, const SamplingLine& line) {
    constexpr int kMiddle = SamplingLine::kSteps;
    const uint8_t* const centre = source[y] + x;
    std::array<int16_t, 2 * kMiddle + 1> profile;
    profile[kMiddle] = *centre;
    for (int k = 0; k < SamplingLine::kSteps; ++k) {
        const int offset = line.dy[k] * source.cols() + line.dx[k];
        profile[kMiddle - 1 - k] = centre[-offset];
        profile[kMiddle + 1 + k] = centre[offset];
    }
    Slopes slopes;
    for (size_t k = 0; k < slopes.size(); ++k) {
        slopes[k] =
            static_cast<int16_t>(3 * (profile[k + 4] - profile[k]) + 5 * (profile[k + 3] - profile[k + 1]));
    }
    return slopes;
}

/// The crests and troughs of a profile, of which only those count that follow one of the other kind.
class Extrema {
public:
    explicit Extrema(const Slopes& slopes) {
        constexpr int kLast = Slopes{}.size() - 2;
        for (int k = 0; k < kLast; ++k) {
            // A slope of 0 is a turning point only if the next one carries the turn through.
            const int next = slopes[k + 1] != 0 ? slopes[k + 1] : slopes[k + 2];
            if (slopes[k] * next < 0) add(k, slopes[k] > 0);
        }
        if (m_count > 0 && slopes[kLast] * slopes[kLast + 1] < 0) add(kLast, slopes[kLast] > 0);
    }

    /// The period in pixels, or 0 when the profile holds no whole one.
    [[nodiscard]] int period(int stepLength) const {
        const int halfPeriods = m_count - 1;
        if (halfPeriods < 2) return 0;
        const int pixels = imgStd::roundDiv(2 * stepLength * (m_last - m_first), 128 * halfPeriods);
        return std::clamp(pixels, kMinPeriod, kMaxPeriod);
    }

private:
    void add(int position, bool isCrest) {
        if (m_count == 0) {
            m_first = position;
        } else if (isCrest == m_lastIsCrest) {
            return;
        }
        ++m_count;
        m_last = position;
        m_lastIsCrest = isCrest;
    }

    int m_count = 0;
    int m_first = 0;
    int m_last = 0;
    bool m_lastIsCrest = false;
};

void measureWidthClasses(ConstImage source, ConstImage orientationCells, Image classes) {
    constexpr int kMargin = SamplingLine::kSteps / kCellPixels;
    classes.fill(0);
    for (int i = kMargin; i < classes.rows() - kMargin; ++i) {
        for (int j = kMargin; j < classes.cols() - kMargin; ++j) {
            // Background, or a code of a caller's image that is no orientation.
            if (orientationCells[i][j] >= imgStd::kOrientations) continue;
            const SamplingLine& line = kSamplingLines[orientationCells[i][j]];
            const int period =
                Extrema{slopesAcross(source, cellCentre(i), cellCentre(j), line)}.period(line.stepLength);
            if (period != 0) classes[i][j] = static_cast<uint8_t>(period - kMinPeriod + 1);
        }
    }
}

constexpr int kModeRadius = 3;

/// How many cells of each class a window holds, in one word so that windows add and subtract in one step.
using ClassCounts = uint64_t;
constexpr int kCountBits = 6;
constexpr int kCountMask = (1 << kCountBits) - 1;

ClassCounts oneOf(uint8_t widthClass) { return ClassCounts{1} << (kCountBits * widthClass); }

uint8_t modeOf(ClassCounts packed) {
    std::array<uint8_t, kPeriodClasses> counts;
    for (uint8_t& count : counts) count = (packed >>= kCountBits) & kCountMask;
    return modeWithOffset(counts);
}

/// One row of modes, as widths, from the counts of each column's seven cells.
void widthModeRow(std::span<const ClassCounts> columns, const uint8_t* orientations, uint8_t* widths) {
    ClassCounts window = 0;
    for (size_t entering = 0; entering < columns.size(); ++entering) {
        window += columns[entering];
        if (entering < size_t{2} * kModeRadius) continue;
        const size_t centre = entering - kModeRadius;
        if (!isBackground(orientations[centre])) widths[centre] = static_cast<uint8_t>(4 * modeOf(window));
        window -= columns[centre - kModeRadius];
    }
}

}  // namespace

uint8_t modeWithOffset(const std::array<uint8_t, kPeriodClasses>& counts) {
    int mode = 0;
    for (int k = 1; k < kPeriodClasses; ++k) {
        if (counts[k] >= counts[mode]) mode = k;
    }
    const int narrower = mode > 0 ? counts[mode - 1] : 0;
    const int wider = mode + 1 < kPeriodClasses ? counts[mode + 1] : 0;
    const int offset =
        std::min(imgStd::roundDiv(4 * std::abs(wider - narrower), narrower + counts[mode] + wider), 2);
    return static_cast<uint8_t>(4 * (mode + 1) + (wider < narrower ? -offset : offset));
}

void widthModeFilter(Image widthCells, ConstImage orientationCells) {
    const imgStd::CImgProc imgProc{widthCells.rows(), widthCells.cols()};
    imgStd::ImagePool pool{widthCells.rows(), widthCells.cols(), 2};
    const imgStd::PooledImage modes = pool.Acquire();
    modes.fill(0);

    std::vector<ClassCounts> columns(widthCells.cols());
    for (int entering = 0; entering < widthCells.rows(); ++entering) {
        for (size_t j = 0; j < columns.size(); ++j) columns[j] += oneOf(widthCells[entering][j]);
        if (entering < 2 * kModeRadius) continue;
        const int centre = entering - kModeRadius;
        widthModeRow(columns, orientationCells[centre], modes[centre]);
        for (size_t j = 0; j < columns.size(); ++j) columns[j] -= oneOf(widthCells[centre - kModeRadius][j]);
    }

    const imgStd::PooledImage everyCell = pool.Acquire();
    everyCell.fill(1);
    imgProc.NonZeroMeanFilter(everyCell, modes, widthCells);
}

void ridgeWidthMap(ConstImage source, ConstImage orientationCells, Image widthCells, Image widthMap) {
    measureWidthClasses(source, orientationCells, widthCells);
    dumpDebugBmp(widthCells, "ridgeWidthMap_loop1.bmp");
    widthModeFilter(widthCells, orientationCells);
    ZoomImage(widthCells, widthMap, 0);
    dumpDebugBmp(widthCells, "ridgeWidthMap sml.bmp");
}

}  // namespace tevKNL
