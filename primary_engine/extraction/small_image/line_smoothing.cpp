/*
 * Smooths an image along its ridges with the kernel of each pixel's orientation. Even rows and
 * columns are filtered from the untouched input, then the columns between them are averaged, and
 * last the rows between. Results go to a copy, so no filter reads a smoothed value.
 */
#include "primary_engine/extraction/small_image/line_smoothing.h"

#include "primary_engine/extraction/small_image/line_kernels.h"
#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

// Kernels reach five pixels, so this frame keeps their taps inside the image.
constexpr int kFrame = 6;

uint8_t filtered(const uint8_t* pixel, ptrdiff_t stride, const LineKernel& kernel) {
    int sum = kernel.lineKernelCentre * *pixel;
    for (int tap = 0; tap < kernel.lineKernelTaps; ++tap) {
        const ptrdiff_t offset = kernel.lineKernelDy[tap] * stride + kernel.lineKernelDx[tap];
        sum += kernel.lineKernelWeight[tap] * (pixel[-offset] + pixel[offset]);
    }
    // The weights add up to less than 16384, so the result fits a byte.
    return static_cast<uint8_t>(sum >> 14);
}

uint8_t between(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) / 2); }

void smoothRow(const uint8_t* pixels, const uint8_t* orientations, int width, uint8_t* out) {
    // The last even column whose right neighbour is still inside the frame: 92 for a width of 100.
    const int last = (width - kFrame - 2) / 2 * 2;
    if (last < kFrame) return;
    for (int x = kFrame; x <= last; x += 2) {
        // Without an orientation the pixel keeps its input value, which still enters the averages
        // around it.
        if (hasOrientation(orientations[x]))
            out[x] = filtered(pixels + x, width, kLineKernels[orientations[x]]);
    }
    for (int x = kFrame + 1; x < last; x += 2) out[x] = between(out[x - 1], out[x + 1]);
    out[last + 1] = out[last];
}

}  // namespace

RowImage smoothAlongOrientation(const RowImage& image, const RowImage& field) {
    const int width = image.width();
    RowImage smooth = image;
    for (int y = kFrame; y + 1 < image.height() - kFrame; y += 2) {
        smoothRow(image[y], field[y], width, smooth[y]);
        // The first filtered row has no smoothed row above it to average with.
        if (y == kFrame) continue;
        const uint8_t* above = smooth[y - 2];
        const uint8_t* below = smooth[y];
        uint8_t* out = smooth[y - 1];
        for (int x = kFrame; x < width - kFrame; ++x) out[x] = between(above[x], below[x]);
    }
    return smooth;
}

}  // namespace primary::small_image
