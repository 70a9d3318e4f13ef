#pragma once

#include <array>
#include <vector>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/orientation_estimator.h"
#include "primary_engine/extraction/stages/window_sums.h"

/// The ridge orientation and its uncertainty at every pixel, from the window around it. A pixel is fully
/// uncertain when, along every axis, neighbours in its window differ by at most `contrastMin` on average.
/// Orientations are written to `field` without changing its mask.
namespace primary {

/// Writes the orientations, and replaces `grey` by the uncertainties.
void pixelOrientation(RowImage& grey, RowImage& field, int radius, uint8_t contrastMin);

/// Writes the orientations, from squared differences of grey levels if `squared` is set.
void pixelOrientationOnly(const RowImage& grey, RowImage& field, int radius, bool squared);

/// Replaces `grey` by the uncertainties.
void pixelUncertainty(RowImage& grey, int radius, uint8_t contrastMin);

/// As pixelOrientation, with a window of its own for each of the two results.
void pixelOrientationField(RowImage& grey, RowImage& field, int orientationRadius, int uncertaintyRadius,
                           uint8_t contrastMin, bool squared);

/// Estimates one row at a time from the top. A row of the image may be overwritten with its result, or later.
class OrientationScan {
public:
    OrientationScan(const RowImage& grey, int radius, uint8_t contrastMin = 0);

    /// Each of these moves on one row. `cells` keep their mask bits.
    void next(uint8_t* cells, uint8_t* uncertainties);
    void nextOrientations(uint8_t* cells);
    void nextUncertainties(uint8_t* uncertainties);

private:
    template <bool kOrientations, bool kUncertainties>
    void scanRow(uint8_t* cells, uint8_t* uncertainties);

    const RowImage& m_grey;
    int64_t m_windowArea;
    int64_t m_contrastFloor;
    std::array<WindowSums, kAxisCount> m_changes;
    std::vector<uint8_t> m_orientations;
    std::vector<uint8_t> m_uncertainties;
};

}  // namespace primary
