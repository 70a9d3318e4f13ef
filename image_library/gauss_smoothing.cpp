/*
 * Smooths an image with a symmetric kernel of whole numbers, first down the columns and then along
 * the rows. GaussSmooth has MakeGaussKernelFixed write the taps through the shared g_pGaussKernel,
 * then hands both passes the half from the centre outwards. The sums stay undivided in a 32-bit
 * image between the passes, and the row pass divides once by the square of the taps' sum.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "image_library/containers.h"
#include "image_library/gauss_kernel.h"
#include "image_library/img_proc.h"

namespace imgStd {

constinit std::array<int32_t, kMaxSmoothingTaps> g_gaussKernelBuf{};
constinit int32_t* g_pGaussKernel = g_gaussKernelBuf.data();

namespace {

/// The buffer of the latest kernel that outgrew `g_gaussKernelBuf`.
constinit arrayPtr<int32_t> g_longKernel;

bool isKernelSize(int taps) { return taps >= 3 && taps % 2 == 1; }

void buildKernel(int taps, float sigma, int32_t* out) {
    switch (taps) {
        case 3: std::ranges::copy(std::array{1, 2, 1}, out); return;
        case 5: std::ranges::copy(std::array{1, 4, 6, 4, 1}, out); return;
        case 7: std::ranges::copy(std::array{2, 7, 14, 18, 14, 7, 2}, out); return;
        // The tables above ignore sigma. Here 9 taps with a sigma of 0 come out as 1 3 7 13 15 13
        // 7 3 1.
        default:
            std::vector<float> curve(taps);
            gaussKernelFloat(curve, sigma);
            kernelToInt(curve, out);
    }
}

/// `weights[i]` is the tap at distance i from the centre. The region is mirrored about its first and last
/// row.
void smoothColumns(ConstImage src, IntImage dst, RoiRect region, std::span<const int32_t> weights) {
    // A row past an edge is reflected without repeating the edge row: with top 10, row 8 becomes
    // 12. One reflection is enough because GaussSmooth demands a region at least as high as the
    // kernel.
    const auto mirrored = [&](int y) {
        return y < region.top ? 2 * region.top - y : std::min(y, 2 * (region.bottom - 1) - y);
    };
    for (int y = region.top; y < region.bottom; ++y) {
        int32_t* out = dst[y];
        for (int x = region.left; x < region.right; ++x) out[x] = weights[0] * src[y][x];
        for (int i = 1; i < std::ssize(weights); ++i) {
            const int32_t weight = weights[i];
            const uint8_t* above = src[mirrored(y - i)];
            const uint8_t* below = src[mirrored(y + i)];
            for (int x = region.left; x < region.right; ++x) out[x] += weight * (above[x] + below[x]);
        }
    }
}

/// Where the kernel reaches past an end of the row, its inner half counts twice.
void smoothRows(ConstIntImage src, Image dst, RoiRect region, std::span<const int32_t> weights,
                int64_t divisor) {
    const int reach = static_cast<int>(weights.size()) - 1;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            const int32_t* centre = src[y] + x;
            // Within reach of an end, both halves read the pixels on the inner side. If both signs
            // flipped at once, the sum would read outside the region; a width of at least 2 *
            // reach + 1 rules that out.
            const int back = x < region.left + reach ? 1 : -1;
            const int forth = x >= region.right - reach ? -1 : 1;
            int64_t sum = int64_t{weights[0]} * *centre;
            for (int i = 1; i <= reach; ++i)
                sum += weights[i] * (int64_t{centre[i * back]} + centre[i * forth]);
            dst[y][x] = static_cast<uint8_t>(sum / divisor);
        }
    }
}

}  // namespace

void gaussKernelFloat(std::span<float> taps, float sigma) {
    requireArgument(taps.size() % 2 == 1);
    const size_t centre = taps.size() / 2;
    // For 9 taps the centre is 4, which gives (4 - 1) * 0.3 + 0.8 = 1.7. A negative sigma is
    // replaced too.
    if (sigma < 1e-10F) sigma = (static_cast<float>(centre) - 1) * 0.3F + 0.8F;
    for (size_t i = 0; i <= centre; ++i) {
        const auto distance = static_cast<float>(i);
        // In double precision, so that the last bit does not depend on the platform's library.
        const double exponent = -0.5F * distance * distance / (sigma * sigma);
        taps[centre - i] = taps[centre + i] = static_cast<float>(std::exp(exponent));
    }
}

void kernelToInt(std::span<const float> taps, int32_t* out) {
    // The first tap is the divisor. When a narrow curve makes it underflow to 0, the quotients are
    // infinite or NaN, and both fail this comparison.
    for (const float tap : taps) requireArgument(std::abs(tap / taps.front()) < 0x1p31F);
    for (const float tap : taps) *out++ = static_cast<int32_t>(tap / taps.front());
}

void CImgProc::MakeGaussKernel(int taps, float sigma) {
    if (taps <= kMaxSmoothingTaps) return MakeGaussKernelFixed(taps, sigma);
    requireArgument(isKernelSize(taps));
    arrayPtr<int32_t> buffer{taps};
    buildKernel(taps, sigma, buffer.data());
    // Replaced after buildKernel has succeeded, so a sigma that it refuses leaves the previous
    // kernel and its pointer in place.
    g_longKernel = std::move(buffer);
    g_pGaussKernel = g_longKernel.data();
}

void CImgProc::MakeGaussKernelFixed(int taps, float sigma) {
    // Once a long kernel has been built, the pointer stays on a long buffer, and shorter kernels
    // are written there.
    const int capacity = g_pGaussKernel == g_gaussKernelBuf.data() ? kMaxSmoothingTaps : g_longKernel.size();
    requireArgument(isKernelSize(taps) && taps <= capacity);
    buildKernel(taps, sigma, g_pGaussKernel);
}

void CImgProc::GaussSmooth(ConstImage src, Image dst, int taps, float sigma) const {
    requireArgument(taps <= kMaxSmoothingTaps);
    requireImages(src, dst);
    const matrixPtr<int32_t> storage{m_nRows, m_nCols};
    const IntImage halfway = storage.rows();
    requireArgument(m_roi.width() >= taps && m_roi.height() >= taps);

    MakeGaussKernelFixed(taps, sigma);
    const std::span<const int32_t> kernel{g_pGaussKernel, static_cast<size_t>(taps)};
    const int64_t weight = std::accumulate(kernel.begin(), kernel.end(), int64_t{0});
    // Keeps the column sums of white pixels within 32 bits. The shared kernel has already been
    // replaced when this throws.
    requireArgument(255 * weight <= std::numeric_limits<int32_t>::max());
    smoothColumns(src, halfway, m_roi, kernel.subspan(taps / 2));
    smoothRows(halfway, dst, m_roi, kernel.subspan(taps / 2), weight * weight);
}

void CImgProc::GaussDownSample(ConstImage src, Image scratch, Image dst, int factor) const {
    requireImages(dst);
    requireArgument(factor >= 1 && factor < kMaxSmoothingTaps);
    GaussSmooth(src, scratch, 2 * factor + 1, 0);
    // A remainder is dropped: a region 10 wide with factor 3 gives 3 pixels, from offsets 0, 3 and
    // 6.
    for (int y = 0; y < m_roi.height() / factor; ++y) {
        for (int x = 0; x < m_roi.width() / factor; ++x) {
            dst[m_roi.top + y][m_roi.left + x] = scratch[m_roi.top + y * factor][m_roi.left + x * factor];
        }
    }
}

}  // namespace imgStd
