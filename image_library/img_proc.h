#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image_library/image_view.h"
#include "image_library/logic_error.h"
#include "image_library/region.h"

namespace imgStd {

/// The number of pixels of each grey level.
using GreyHistogram = std::array<uint32_t, 256>;

/// An image size and a region of interest, with the operations that work on images of that size.
///
/// Unless it says otherwise, an operation reads and writes only inside the region, needs a source and a
/// destination that are different images, and throws `CLogicError` with `kBadArgument` before it writes
/// anything when an image is null or not of this size.
class CImgProc {
public:
    static constexpr int kMaxSide = 8192;

    CImgProc() = default;
    CImgProc(int rows, int cols) { SetSize(rows, cols); }

    // ---- Size and region (img_proc.cpp). A call that throws changes nothing. ----

    /// Sets the size, each side 0..8192, and makes the whole image the region.
    void SetSize(int rows, int cols);
    void Init(int rows, int cols) { SetSize(rows, cols); }
    void InitWithROI(int rows, int cols, const RoiRect& roi);

    /// Sets the size alone; the caller sees to a region that fits. Throws `kInvalidParameter` above 8192.
    void SetDims(uint32_t rows, uint32_t cols);

    /// The region must lie inside the image, and may be empty.
    void SetROI(const RoiRect& roi);
    void SetROIBounds(int top, int bottom, int left, int right) { SetROI({left, top, right, bottom}); }
    [[nodiscard]] const RoiRect& GetROI() const { return m_roi; }

    [[nodiscard]] int rows() const { return m_nRows; }
    [[nodiscard]] int cols() const { return m_nCols; }

    /// The largest radius that the window filters accept: half the longer side.
    [[nodiscard]] int maxRadius() const { return m_nMaxRadius; }

    /// Copies the whole image.
    void CopyImage(ConstImage src, Image dst) const;

    /// Copies the region to the same place in `dst`.
    void CopyROI(ConstImage src, Image dst) const;

    // ---- Window filters (box_filters.cpp). The window is the square of side 2 * radius + 1 about the
    // pixel, clipped to the region; the radius is 0..maxRadius() and does not affect the cost. ----

    /// The window's mean, rounded down. Radius 0 copies the whole image.
    void BoxFilter(ConstImage src, Image dst, int radius) const;

    /// `BoxFilter` that neither counts nor writes the pixels whose mask is `masked`.
    void MaskedBoxFilter(ConstImage mask, ConstImage src, uint8_t masked, Image dst, int radius) const;

    /// The rounded mean of the pixels other than 0 within radius 3 (0 if none), written where the mask is
    /// not 0.
    void NonZeroMeanFilter(ConstImage mask, ConstImage src, Image dst) const;

    /// The window's sum; one that does not fit saturates.
    void BoxSum(ConstImage src, IntImage dst, int radius) const;
    void BoxSumInt(ConstIntImage src, IntImage dst, int radius) const;

    /// The mean, rounded down, of the pixels within `radius` (0 or more) in the same row. Works on the
    /// whole image.
    void RowMean(ConstImage src, Image dst, int radius) const;

    /// Writes 255 where the grey levels of the surrounding 9 x 9 pixels spread as a finger's do, and 0 in
    /// the whole rest of the image (local_range.cpp). Throws what `HistRange` throws, and `kBadArgument`
    /// for a region below 9 x 9 or one without contrast; the latter leaves `dst` all 1.
    void LocalRangeMask(ConstImage src, Image dst) const;

    // ---- Thinning (thinning.cpp) of images that hold 1 for a ridge and 0 for the background. ----

    /// Thins to 8-connected lines and keeps their ends. The region's outermost ring is left alone and the
    /// ring inside it cleared. `work` receives a copy of the whole image as the last pass found it.
    void Hilditch(Image image, Image work) const;

    /// Thins from two sides in turn, and removes lone pixels and the region's outermost ring.
    void ThinByLUT(Image image) const;

    // ---- Grey morphology (morphology.cpp): the maximum (dilation) or minimum (erosion) of the pixels
    // within `radius` (0 or more), clipped to the region. ----

    void DilateRow(ConstImage src, Image dst, int radius) const;
    void DilateCol(ConstImage src, Image dst, int radius) const;
    void ErodeRow(ConstImage src, Image dst, int radius) const;
    void ErodeCol(ConstImage src, Image dst, int radius) const;

    /// Over a square, in place.
    void Dilate(Image image, Image scratch, int radius) const;
    void Erode(Image image, Image scratch, int radius) const;

    // ---- Flood fills (flood_fill.cpp) of any size. They return `kOk`, or `kBadArgument` with nothing
    // changed when the start is outside the image or does not hold the old value, or the new value is the
    // old one. `count` receives the number of pixels filled. ----

    /// Fills 8-connected pixels of value 1.
    int FloodFill(Image image, int row, int col, uint8_t newValue) const;

    /// Fills 8-connected pixels.
    int FloodFillInt(IntImage image, int row, int col, int32_t oldValue, int32_t newValue,
                     int* count = nullptr) const;

    /// Fills 4-connected pixels.
    int FloodFillCount(Image image, int row, int col, uint8_t oldValue, uint8_t newValue,
                       int* count = nullptr) const;

    /// `FloodFillCount` that also gives the rounded mean of `values` over the filled pixels.
    int FloodFillStats(Image image, ConstImage values, int row, int col, uint8_t oldValue, uint8_t newValue,
                       int* count, int* mean) const;

    // ---- Scanline fills (scan_fill.cpp) of 4-connected pixels. The start is filled whatever it holds,
    // and the outputs are added to, not reset. They recurse, counting from `depth`, and leave unfilled what
    // lies more than 2000 runs deep. They return `kOk` all the same; `kTooDeep` when `depth` itself is that
    // great; and `kBadArgument`, with nothing changed, when the start is outside the region or a value
    // that they write would be filled again. ----

    using PixelTest = bool (*)(uint8_t pixel, uint8_t target);

    /// Fills the pixels that pass the test.
    int ScanFillIf(Image image, int row, int col, uint8_t target, PixelTest test, uint8_t newValue,
                   int depth = 0) const;

    int ScanFill(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, int depth = 0) const;

    /// Also gives the same pixels of a second image `secondValue`.
    int ScanFillDual(Image image, Image second, int row, int col, uint8_t oldValue, uint8_t newValue,
                     uint8_t secondValue, int depth = 0) const;

    /// Also grow `box` to hold the filled pixels, count those, and count the runs after which the box is
    /// still less than 40 wide.
    int ScanFillBox(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, RoiRect& box,
                    int depth = 0) const;
    int ScanFillBoxCount(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, RoiRect& box,
                         int& count, int depth = 0) const;
    int ScanFillShape(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, RoiRect& box,
                      int& area, int& narrowRuns, int depth = 0) const;

    /// Gives the outline of the filled pixels the value `border`. `borderCount` counts a pixel twice when
    /// it lies open both above and below.
    int ScanFillBorder(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, uint8_t border,
                       int& borderCount, int& count, int depth = 0) const;

    /// Fills pixels of value 255. `contacts` measures their outline: the sides that face something else.
    int LabelRegion(Image image, int row, int col, uint8_t label, int& contacts, int& area,
                    int depth = 0) const;

    // ---- Component filters (component_filters.cpp). A component is a 4-connected set of pixels of
    // `value`; one that is dropped becomes `other`. The two least values besides those serve as labels, so
    // the region must not hold them. The first three filters throw `kNothingSelected` when they would keep
    // nothing, and then leave the labels in the image. ----

    /// Keeps the components of at least `minCount` pixels over which `stats` averages at least `minMean`.
    void FilterComponents(Image image, int minCount, uint8_t value, uint8_t other, ConstImage stats,
                          int minMean) const;

    /// Keeps the two largest of the components that reach `minMean`, or half of it and `minCount`, or 20
    /// times `minCount`. All the rest of the region becomes `other`.
    void KeepTwoLargest(Image image, int minCount, uint8_t value, uint8_t other, ConstImage stats,
                        int minMean) const;

    /// Keeps the first of the largest components. All the rest of the region becomes `other`.
    void KeepLargest(Image image, uint8_t value, uint8_t other) const;

    /// Drops the components that are on average less than 30 wide, and from those with a narrow top the
    /// rows shorter than 50. A component of one row stays.
    void FilterThinComponents(Image image, uint8_t value, uint8_t other) const;

    /// Replaces the runs of `value` below `minLength`: those along rows, then those along columns.
    void RemoveShortRuns(Image image, uint8_t value, uint8_t newValue, int minLength) const;

    // ---- Histograms (histogram.cpp) ----

    [[nodiscard]] GreyHistogram Histogram(ConstImage image) const;

    /// Counts the pixels whose mask is not 0.
    [[nodiscard]] GreyHistogram MaskedHistogram(ConstImage image, ConstImage mask) const;

    /// The grey level at which `share` / 128 of `total` pixels have been passed, coming from the dark or
    /// from the bright end. `share` is at most 128; a `total` below 1 is added to the histogram's own.
    [[nodiscard]] static int HistLowCut(const GreyHistogram& histogram, uint32_t share, int total = 0);
    [[nodiscard]] static int HistHighCut(const GreyHistogram& histogram, uint32_t share, int total = 0);

    /// The cuts at 24 / 128 from the dark and 30 / 128 from the bright end. Sets both, and then throws
    /// `kNothingSelected` if they cross.
    static void HistRange(const GreyHistogram& histogram, int& low, int& high);

    /// Spreads the grey levels below 255 evenly; when there are none, copies. May work in place.
    void HistEqualize(ConstImage src, Image dst) const;

    /// `HistEqualize` by a given histogram, in which it leaves the new grey level of each old one.
    void HistEqualizeWith(ConstImage src, Image dst, GreyHistogram& histogram) const;

    /// Paints over the ramps, up to 32 deep, along which the mean grey level rises from each border of the
    /// whole image (flatten_borders.cpp). Needs 32 x 32 pixels. When the top and bottom ramps meet, the
    /// sides are left alone.
    void FlattenBorders(Image image) const;

private:
    /// Throws `kBadArgument` unless every image is there and of this size, and the region lies inside it.
    template <typename... Pixel>
    void requireImages(const ImageView<Pixel>&... images) const {
        requireArgument(((images && images.rows() == m_nRows && images.cols() == m_nCols) && ...));
        requireArgument(m_roi.bottom <= m_nRows && m_roi.right <= m_nCols);
    }

    void requireRadius(int radius) const { requireArgument(radius >= 0 && radius <= m_nMaxRadius); }

    template <typename Pixel>
    [[nodiscard]] std::span<Pixel> regionRow(ImageView<Pixel> image, int y) const {
        return image.row(y).subspan(m_roi.left, m_roi.width());
    }

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxRadius = 0;
    RoiRect m_roi;
};

}  // namespace imgStd
