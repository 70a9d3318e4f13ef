#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image_library/bilinear.h"
#include "image_library/image_view.h"
#include "image_library/logic_error.h"
#include "image_library/patch.h"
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

    /// SetSize and then SetROI, as one call that changes nothing when either throws.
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

    // ---- Gaussian smoothing (gauss_smoothing.cpp). A kernel has an odd number of taps, 3 or more; up to
    // 7 they are fixed, and beyond that follow `sigma`, for which 0 picks one that suits. All four
    // operations write the kernel that gauss_kernel.h shares: one thread at a time. ----

    /// Builds the kernel, in a new buffer when it has more than 32 taps.
    static void MakeGaussKernel(int taps, float sigma);

    /// Builds the kernel in the present buffer, which must hold it.
    static void MakeGaussKernelFixed(int taps, float sigma);

    /// Needs at most 32 taps, a region at least that wide and high, and a `sigma` not so small that the
    /// taps sum to more than 2^23. May work in place.
    void GaussSmooth(ConstImage src, Image dst, int taps, float sigma) const;

    /// Smooths with 2 * `factor` + 1 taps, and writes every `factor`th pixel of every `factor`th row from
    /// the region's top left corner on.
    void GaussDownSample(ConstImage src, Image scratch, Image dst, int factor) const;

    // ---- Edges (edges.cpp). The outputs are written whole: 0 or `kNoDirection` where there is no edge,
    // where the mask is 0, and from one or two pixels inside the region's border outwards. ----

    /// Which way the grey level rises across each pixel's orientation, and how steeply. Codes run from down
    /// (0) towards right (60), here and in the next two.
    void DirFromOrt(ConstImage src, ConstImage orientation, ConstImage mask, Image strength,
                    Image direction) const;

    /// The Sobel gradient. Its magnitude is a quarter of its length, less 1 (less 2 without a mask).
    void GradDirection(ConstImage src, ConstImage mask, Image magnitude, Image direction) const;
    void GradDirectionAll(ConstImage src, Image magnitude, Image direction) const;

    /// Keeps the magnitudes of at least `threshold` that are a crest along their direction, and returns
    /// their number. Of two equal ones the one ahead stays. Directions run from right towards down.
    int NonMaxSuppress(ConstImage magnitude, ConstImage direction, Image out, int threshold) const;

    /// The same along orientations, which run from right towards up.
    int NonMaxSuppress4(ConstImage magnitude, ConstImage orientation, Image out, int threshold) const;

    /// `NonMaxSuppress4` that ignores neighbours whose direction is 45 codes or more away.
    int NonMaxSuppressDir(ConstImage magnitude, ConstImage direction, ConstImage orientation, int threshold,
                          Image out) const;

    // ---- Sampling between pixels (resampling.cpp), of the whole image. Directions run from down (0)
    // towards right (60). A patch or profile has (`row`, `col`) at its middle, is cut down to fit its
    // destination, and is set into it after all of that has been set to `fill`. A returned code is `kOk`, or
    // `kBadArgument` for a middle without a direction of 0..239.
    //
    // "Unchecked": the caller sees to it that the direction is 0..239 and that every sample lies inside the
    // source and short of its last row and column. The others give `fill` where that is not so. ----

    /// The grey level at a position; -1..255. Unchecked.
    static int BilinearSample(ConstImage src, PointQ16 at);
    [[nodiscard]] int BilinearSampleChecked(ConstImage src, PointQ16 at, int fill) const;

    /// Samples `rows` x `cols` pixels into the top of `dst` from `firstCol` on. The first lies at `origin`,
    /// and the columns run along the heading of the given Q16 sine and cosine.
    void ResamplePatch(ConstImage src, Image dst, int rows, int cols, int firstCol, PointQ16 origin,
                       int32_t sine, int32_t cosine, uint8_t fill) const;

    /// The same transposed, so that the rows run along the heading. Unchecked.
    static void ResamplePatchFast(ConstImage src, Image dst, int rows, int cols, int firstCol,
                                  PointQ16 origin, int32_t sine, int32_t cosine);

    /// A patch turned so that its rows run along the direction.
    int RotatePatch(ConstImage src, int row, int col, int direction, PatchSize size, Image dst,
                    uint8_t fill) const;

    /// A patch turned so that its columns run along the direction, from each of several images. It reaches
    /// the last row and column, and rounds in its own way.
    void MultiRotatePatch(std::span<const ConstImage> srcs, int row, int col, int direction, PatchSize size,
                          std::span<const Image> dsts, uint8_t fill) const;

    /// A transposed patch whose rows run along the direction, less a half turn above 120. A patch of one
    /// column is written as a row. Unchecked, but for the direction.
    static int SampleAlongDir(ConstImage src, int row, int col, int direction, PatchSize size, Image dst,
                              uint8_t fill);

    /// The grey levels across the direction, from one image or two, and those along it. Unchecked.
    static void LineProfileQ16(ConstImage src, int row, int col, int direction, int halfLength,
                               std::span<uint8_t> out, uint8_t fill);
    static void DualLineProfile(ConstImage srcA, ConstImage srcB, int row, int col, int direction,
                                int halfLength, std::span<uint8_t> outA, std::span<uint8_t> outB,
                                uint8_t fill);
    static void PerpProfileQ16(ConstImage src, int row, int col, int direction, int halfLength,
                               std::span<uint8_t> out, uint8_t fill);

    /// `SampleAlongDir` and `RotatePatch` with rows that bend to follow an image of directions, until they
    /// leave it.
    int FlowStrip(ConstImage src, ConstImage directions, int row, int col, PatchSize size, Image dst,
                  uint8_t fill) const;
    int FlowStripPerp(ConstImage src, ConstImage directions, int row, int col, PatchSize size, Image dst,
                      uint8_t fill) const;

    /// Turns an image of any size anticlockwise about a pixel, into one of the same size.
    static void RotateImage(ConstImage src, Image dst, int centreX, int centreY, double degrees,
                            uint8_t fill);

    /// The rounded means of the whole 2 x 2 blocks, into an image of exactly that many pixels.
    static void HalfSample(ConstImage src, Image dst);

    /// The means, rounded down, of the whole blocks of `side` x `side`, from (`dstRow`, `dstCol`) on.
    static void BlockMean(ConstImage src, int dstCol, int dstRow, Image dst, int side);

    // ---- Sampling whole pixels along digital lines (line_sampling.cpp), under the same terms and at most
    // 64 steps from the middle. A profile takes all of `out`, whose size is odd. ----

    /// The pixels across the direction, and those backwards along it. Unchecked.
    static void LineProfile(ConstImage src, int row, int col, int direction, std::span<uint8_t> out);
    static void LineProfileT(ConstImage src, int row, int col, int direction, std::span<uint8_t> out);

    /// `LineProfile` of the means over `halfAlong` steps each way along the direction. Unchecked.
    static void AveragedProfile(ConstImage src, int row, int col, int direction, int halfAlong,
                                std::span<int32_t> out);

    /// A patch whose rows run backwards along the direction's orientation, from each of several images.
    /// `kBadArgument` when the middle is outside them.
    int MultiPatch(std::span<const ConstImage> srcs, int row, int col, int direction, PatchSize size,
                   std::span<const Image> dsts, uint8_t fill) const;

    /// A patch whose middle row follows the orientations of an image of directions, until it leaves it.
    int FlowPatch(ConstImage src, ConstImage directions, int row, int col, PatchSize size, Image dst,
                  uint8_t fill) const;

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
