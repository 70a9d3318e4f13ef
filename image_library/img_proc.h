#pragma once

#include <array>
#include <cstdint>

#include "image_library/image_view.h"
#include "image_library/logic_error.h"

namespace imgStd {

/// Rows `top` to `bottom` - 1 of columns `left` to `right` - 1.
struct RoiRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    [[nodiscard]] constexpr int width() const { return right - left; }
    [[nodiscard]] constexpr int height() const { return bottom - top; }
    [[nodiscard]] constexpr bool empty() const { return width() <= 0 || height() <= 0; }
    [[nodiscard]] constexpr bool contains(int y, int x) const {
        return y >= top && y < bottom && x >= left && x < right;
    }

    /// The rectangle without a frame of `margin` pixels.
    [[nodiscard]] constexpr RoiRect inset(int margin) const {
        return {left + margin, top + margin, right - margin, bottom - margin};
    }

    friend constexpr bool operator==(const RoiRect&, const RoiRect&) = default;
};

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

    // ---- Scanline fills (scan_fill.cpp) ----

    /// Gives the 4-connected pixels of value 255 the label. Adds their number to `area`, and the length of
    /// their outline to `contacts`.
    int LabelRegion(Image image, int row, int col, uint8_t label, int& contacts, int& area,
                    int depth = 0) const;

    // ---- Histograms (histogram.cpp) ----

    [[nodiscard]] GreyHistogram Histogram(ConstImage image) const;

private:
    /// Throws `kBadArgument` unless every image is there and of this size, and the region lies inside it.
    template <typename... Pixel>
    void requireImages(const ImageView<Pixel>&... images) const {
        requireArgument(((images && images.rows() == m_nRows && images.cols() == m_nCols) && ...));
        requireArgument(m_roi.bottom <= m_nRows && m_roi.right <= m_nCols);
    }

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxRadius = 0;
    RoiRect m_roi;
};

}  // namespace imgStd
