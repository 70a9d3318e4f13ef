#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "image_library/img_proc.h"
#include "image_library/window_sums.h"

namespace imgStd {
namespace {

/// The number types for a window's sum and for its mean. Dividing in floating point vectorises, and
/// truncates to the exact quotient as long as the sum itself is held exactly.
struct SmallWindow {
    static constexpr int kMaxArea = 65536;  // Times 255, below the 2^24 of a float.
    using Sum = int32_t;
    using Real = float;
};

struct LargeWindow {
    using Sum = int64_t;
    using Real = double;
};

/// A window that slides over a region. Its rows and columns count from the region's top left corner.
struct Window {
    RoiRect region;
    int radiusY;
    int radiusX;

    [[nodiscard]] int largestArea() const {
        const auto side = [](int radius, int length) {
            return std::min(2 * std::min(radius, length) + 1, length);
        };
        return side(radiusY, region.height()) * side(radiusX, region.width());
    }

    template <typename Pixel>
    [[nodiscard]] Pixel* row(ImageView<Pixel> image, int y) const {
        return image[region.top + y] + region.left;
    }

    template <typename Sum, typename TermsOfRow>
    [[nodiscard]] auto sums(TermsOfRow termsOfRow) const {
        return WindowSums<Sum, TermsOfRow>{region.height(), region.width(), radiusY, radiusX, termsOfRow};
    }

    template <typename Sum, typename Pixel>
    [[nodiscard]] auto pixelSums(ImageView<Pixel> image) const {
        return sums<Sum>([this, image](int y) { return row(image, y); });
    }
};

/// A row of terms: the pixels whose mask is not `masked`, and 0 for the others.
struct UnmaskedPixels {
    const uint8_t* mask;
    uint8_t masked;
    const uint8_t* pixels;

    uint8_t operator[](int x) const { return static_cast<uint8_t>(pixels[x] * (mask[x] != masked)); }
};

/// A row of terms that counts the pixels whose mask is not `masked`.
struct UnmaskedCount {
    const uint8_t* mask;
    uint8_t masked;

    uint8_t operator[](int x) const { return mask[x] != masked ? 1 : 0; }
};

/// Whether there is anything to filter. An image without columns is an error, an empty region is not.
bool hasPixels(const RoiRect& region, int imageCols) {
    if (imageCols == 0) throw std::range_error{"Array range error"};
    return !region.empty();
}

template <typename Real, typename Sum>
uint8_t meanOf(Sum sum, Real count) {
    return static_cast<uint8_t>(static_cast<int32_t>(static_cast<Real>(sum) / count));
}

template <typename Size>
void writeMeansAs(const Window& window, ConstImage src, Image dst) {
    using Real = typename Size::Real;
    const int rows = window.region.height();
    const int cols = window.region.width();
    std::vector<Real> widthOfColumn(cols);
    Real* widths = widthOfColumn.data();
    for (int x = 0; x < cols; ++x) widths[x] = static_cast<Real>(clippedSide(x, window.radiusX, cols));

    auto windowSums = window.pixelSums<typename Size::Sum>(src);
    for (int y = 0; y < rows; ++y) {
        const auto sums = windowSums.nextRow();
        const auto height = static_cast<Real>(clippedSide(y, window.radiusY, rows));
        uint8_t* out = window.row(dst, y);
        for (int x = 0; x < cols; ++x) out[x] = meanOf(sums[x], widths[x] * height);
    }
}

void writeMeans(const Window& window, ConstImage src, Image dst) {
    if (window.largestArea() <= SmallWindow::kMaxArea) {
        writeMeansAs<SmallWindow>(window, src, dst);
    } else {
        writeMeansAs<LargeWindow>(window, src, dst);
    }
}

/// The pixels of an image at which another image does not hold `masked`.
struct Mask {
    ConstImage image;
    uint8_t masked;
};

enum class Rounding { kDown, kNearest };

template <typename Size>
void writeMaskedMeans(const Window& window, ConstImage src, Mask counted, Image dst, Mask written,
                      Rounding rounding) {
    using Sum = typename Size::Sum;
    auto windowSums = window.sums<Sum>([&](int y) {
        return UnmaskedPixels{window.row(counted.image, y), counted.masked, window.row(src, y)};
    });
    auto windowCounts = window.sums<Sum>([&](int y) {
        return UnmaskedCount{window.row(counted.image, y), counted.masked};
    });
    const int cols = window.region.width();
    const uint8_t unwritten = written.masked;
    const Sum halves = rounding == Rounding::kNearest ? 1 : 0;
    for (int y = 0; y < window.region.height(); ++y) {
        const auto sums = windowSums.nextRow();
        const auto counts = windowCounts.nextRow();
        const uint8_t* mask = window.row(written.image, y);
        uint8_t* out = window.row(dst, y);
        for (int x = 0; x < cols; ++x) {
            const auto divisor = static_cast<typename Size::Real>(std::max<Sum>(counts[x], 1));
            const uint8_t mean = meanOf(sums[x] + halves * (counts[x] >> 1), divisor);
            // Blended by arithmetic, because a conditional store would keep the loop from vectorising.
            out[x] = static_cast<uint8_t>(out[x] + (mean - out[x]) * (mask[x] != unwritten));
        }
    }
}

template <typename Sum, typename Pixel>
void writeSumsAs(const Window& window, ImageView<const Pixel> src, IntImage dst) {
    using Limits = std::numeric_limits<int32_t>;
    auto windowSums = window.pixelSums<Sum>(src);
    const int cols = window.region.width();
    for (int y = 0; y < window.region.height(); ++y) {
        const auto sums = windowSums.nextRow();
        int32_t* out = window.row(dst, y);
        for (int x = 0; x < cols; ++x)
            out[x] = static_cast<int32_t>(std::clamp<Sum>(sums[x], Limits::min(), Limits::max()));
    }
}

/// `pixelBound` is at least the size of every pixel of the region.
template <typename Pixel>
void writeSums(const Window& window, ImageView<const Pixel> src, int64_t pixelBound, IntImage dst) {
    if (pixelBound * window.largestArea() <= std::numeric_limits<int32_t>::max()) {
        writeSumsAs<int32_t>(window, src, dst);
    } else {
        writeSumsAs<int64_t>(window, src, dst);
    }
}

int64_t largestMagnitude(ConstIntImage image, RoiRect region) {
    int32_t least = 0;
    int32_t greatest = 0;
    for (int y = region.top; y < region.bottom; ++y) {
        for (const int32_t value : image.row(y).subspan(region.left, region.width())) {
            least = std::min(least, value);
            greatest = std::max(greatest, value);
        }
    }
    return std::max(-int64_t{least}, int64_t{greatest});
}

}  // namespace

void CImgProc::BoxFilter(ConstImage src, Image dst, int radius) const {
    if (radius == 0) return CopyImage(src, dst);
    requireImages(src, dst);
    requireRadius(radius);
    if (hasPixels(m_roi, m_nCols)) writeMeans({m_roi, radius, radius}, src, dst);
}

void CImgProc::MaskedBoxFilter(ConstImage mask, ConstImage src, uint8_t masked, Image dst, int radius) const {
    if (radius == 0) return CopyImage(src, dst);
    requireImages(mask, src, dst);
    requireRadius(radius);
    if (!hasPixels(m_roi, m_nCols)) return;
    const Window window{m_roi, radius, radius};
    if (window.largestArea() <= SmallWindow::kMaxArea) {
        writeMaskedMeans<SmallWindow>(window, src, {mask, masked}, dst, {mask, masked}, Rounding::kDown);
    } else {
        writeMaskedMeans<LargeWindow>(window, src, {mask, masked}, dst, {mask, masked}, Rounding::kDown);
    }
}

void CImgProc::NonZeroMeanFilter(ConstImage mask, ConstImage src, Image dst) const {
    constexpr int kRadius = 3;
    requireImages(mask, src, dst);
    requireRadius(kRadius);
    if (!hasPixels(m_roi, m_nCols)) return;
    writeMaskedMeans<SmallWindow>({m_roi, kRadius, kRadius}, src, {src, 0}, dst, {mask, 0},
                                  Rounding::kNearest);
}

void CImgProc::BoxSum(ConstImage src, IntImage dst, int radius) const {
    requireImages(src, dst);
    requireRadius(radius);
    if (hasPixels(m_roi, m_nCols)) writeSums({m_roi, radius, radius}, src, 255, dst);
}

void CImgProc::BoxSumInt(ConstIntImage src, IntImage dst, int radius) const {
    requireImages(src, dst);
    requireRadius(radius);
    if (hasPixels(m_roi, m_nCols)) writeSums({m_roi, radius, radius}, src, largestMagnitude(src, m_roi), dst);
}

void CImgProc::RowMean(ConstImage src, Image dst, int radius) const {
    requireImages(src, dst);
    requireArgument(radius >= 0);
    const RoiRect whole{0, 0, m_nCols, m_nRows};
    if (hasPixels(whole, m_nCols)) writeMeans({whole, 0, radius}, src, dst);
}

}  // namespace imgStd
