#include "second_engine/extraction/stages/oriented_smoothing.h"

#include <bit>
#include <cstring>
#include <vector>

#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/kernels.h"

namespace tevKNL {
namespace {

constexpr int kFullWeight = 256;
constexpr int kBorder = 7;

/// [row][column] of a cell; the fourth column is not used.
using CellSums = std::array<std::array<uint16_t, 4>, kCellPixels>;

/// A copy of an image in 16 bits a pixel, framed with zeros as far as a kernel reaches.
class WideImage {
public:
    explicit WideImage(ConstImage image)
        : m_stride{image.cols() + 2 * kFrame}, m_pixels((image.rows() + 2 * kFrame) * m_stride) {
        for (int y = 0; y < image.rows(); ++y) std::ranges::copy(image.row(y), &m_pixels[index(y, 0)]);
    }

    /// The kernel's sum at each pixel of the cell whose top left pixel is (x, y). No sum exceeds 16 bits, so
    /// one 64-bit word adds and multiplies a whole row of the cell without a carry between its pixels.
    [[nodiscard]] CellSums weigh(const SmoothingKernel& kernel, int y, int x) const {
        const uint16_t* const corner = &m_pixels[index(y, x)];
        std::array<uint64_t, kCellPixels> sums;
        for (int row = 0; row < kCellPixels; ++row) sums[row] = kernel.centreWeight * word(corner, row);
        for (const KernelTap tap : kernel.taps()) {
            const ptrdiff_t offset = tap.dy * m_stride + tap.dx;
            for (int row = 0; row < kCellPixels; ++row) {
                sums[row] += tap.weight * (word(corner + offset, row) + word(corner - offset, row));
            }
        }
        return std::bit_cast<CellSums>(sums);
    }

private:
    static constexpr int kFrame = SmoothingKernel::kReach;

    [[nodiscard]] ptrdiff_t index(int y, int x) const { return (y + kFrame) * m_stride + x + kFrame; }

    [[nodiscard]] uint64_t word(const uint16_t* corner, int row) const {
        uint64_t pixels;
        std::memcpy(&pixels, corner + row * m_stride, sizeof pixels);
        return pixels;
    }

    ptrdiff_t m_stride;
    std::vector<uint16_t> m_pixels;
};

int weightInside(ConstImage image, const SmoothingKernel& kernel, int y, int x) {
    int weight = kernel.centreWeight;
    for (const KernelTap tap : kernel.taps()) {
        if (image.contains(y + tap.dy, x + tap.dx)) weight += tap.weight;
        if (image.contains(y - tap.dy, x - tap.dx)) weight += tap.weight;
    }
    return weight;
}

template <typename WeightAt>
void storeMeans(Image image, int top, int left, const CellSums& sums, WeightAt weightAt) {
    for (int row = 0; row < kCellPixels; ++row) {
        for (int col = 0; col < kCellPixels; ++col) {
            const int weight = weightAt(top + row, left + col);
            if (weight != 0) image[top + row][left + col] = static_cast<uint8_t>(sums[row][col] / weight);
        }
    }
}

}  // namespace

void ortSmooth(Image image, ConstImage orientationCells) {
    const WideImage source{image};
    const imgStd::RoiRect inner = imgStd::RoiRect{0, 0, image.cols(), image.rows()}.inset(kBorder);
    for (int i = 0; i < orientationCells.rows(); ++i) {
        for (int j = 0; j < orientationCells.cols(); ++j) {
            const SmoothingKernel& kernel = kSmoothingKernels[orientationCode(orientationCells[i][j])];
            const int top = cellStart(i);
            const int left = cellStart(j);
            const CellSums sums = source.weigh(kernel, top, left);
            if (inner.inset(1).contains(cellCentre(i), cellCentre(j))) {
                storeMeans(image, top, left, sums, [](int, int) { return kFullWeight; });
            } else {
                storeMeans(image, top, left, sums, [&](int y, int x) {
                    return inner.contains(y, x) ? kFullWeight : weightInside(image, kernel, y, x);
                });
            }
        }
    }
}

}  // namespace tevKNL
