#include "primary_engine/extraction/stages/line_smoother.h"

#include <algorithm>

#include <smmintrin.h>

namespace primary {
namespace {

constexpr int kLanes = 4;

// The rows, from the one being smoothed, at which a block can start.
constexpr int kFirstTop = -kKernelReach;
constexpr int kLastTop = kKernelReach + 1 - kBlockSide;
constexpr int kRingStrips = kLastTop - kFirstTop + 1;

/// Half of a kernel's weighted sum, spread over the four lanes.
__m128i weighBlock(const uint32_t* block, const uint32_t* mirror, const SmoothingKernel& kernel,
                   int firstTap) {
    const auto pick = [](const uint32_t* pixels, const uint16_t& indices) {
        return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(&indices)));
    };
    const __m128i pairs =
        _mm_add_epi16(pick(block, kernel.pick[firstTap]), pick(mirror, kernel.mirrorPick[firstTap]));
    return _mm_madd_epi16(pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(&kernel.weight[firstTap])));
}

}  // namespace

LineSmoother::LineSmoother(RowImage& image)
    : m_image{image},
      m_stride{kKernelReach + image.width() + kLanes + kKernelReach},
      m_strips(static_cast<size_t>(2 * kRingStrips) * m_stride),
      m_orientations(image.width() + kLanes),
      m_weightedSums(image.width() + kLanes) {
    const auto offsetOf = [&](int left, int top) { return (top - kFirstTop) * m_stride + left; };
    for (size_t orientation = 0; orientation < m_offsets.size(); ++orientation) {
        for (int i = 0; i < 2; ++i) {
            const int left = smoothingKernels[orientation].blockLeft[i];
            const int top = smoothingKernels[orientation].blockTop[i];
            m_offsets[orientation].block[i] = offsetOf(left, top);
            m_offsets[orientation].mirror[i] = offsetOf(1 - kBlockSide - left, 1 - kBlockSide - top);
        }
    }
    for (int top = 1 - kBlockSide; top < kLastTop; ++top) addStrip(top);
}

uint32_t* LineSmoother::stripAt(int top) {
    return m_strips.data() + (top - kFirstTop) % kRingStrips * m_stride + kKernelReach;
}

void LineSmoother::addStrip(int top) {
    const int width = m_image.width();
    const int newRow = top + kBlockSide - 1;
    const uint32_t* above = stripAt(top - 1);
    uint32_t* strip = stripAt(top);
    if (newRow < m_image.height()) {
        const uint8_t* pixels = m_image[newRow];
        for (int x = 0; x < width; ++x) strip[x] = above[x] >> 8 | uint32_t{pixels[x]} << 24;
    } else {
        for (int x = 0; x < width; ++x) strip[x] = above[x] >> 8;
    }
    std::copy_n(strip, width, strip + kRingStrips * m_stride);
}

void LineSmoother::nextRow(const uint8_t* cells) {
    addStrip(++m_y + kLastTop);
    std::transform(cells, cells + m_image.width(), m_orientations.begin(),
                   [](uint8_t cell) { return orientationOf(cell); });
}

/// Works on whole groups of kLanes pixels, for which the buffers have room.
void LineSmoother::weighPixels(int from, int to) {
    const uint32_t* strips = stripAt(m_y + kFirstTop);
    const uint8_t* orientations = m_orientations.data();
    uint32_t* sums = m_weightedSums.data();
    const auto weigh = [&](ptrdiff_t x) {
        const SmoothingKernel& kernel = smoothingKernels[orientations[x]];
        const BlockOffsets& offsets = m_offsets[orientations[x]];
        const uint32_t* origin = strips + x;
        return _mm_add_epi32(
            weighBlock(origin + offsets.block[0], origin + offsets.mirror[0], kernel, 0),
            weighBlock(origin + offsets.block[1], origin + offsets.mirror[1], kernel, kTapsPerBlock));
    };
    for (ptrdiff_t x = from; x < to; x += kLanes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x),
                         _mm_hadd_epi32(_mm_hadd_epi32(weigh(x), weigh(x + 1)),
                                        _mm_hadd_epi32(weigh(x + 2), weigh(x + 3))));
    }
}

/// The weight of the pixels under the kernel at column `x` that lie in the image.
uint32_t LineSmoother::weightInside(int x) const {
    const auto room = [](int pixels) { return static_cast<int16_t>(std::min(pixels, kKernelReach)); };
    const int16_t left = room(x);
    const int16_t right = room(m_image.width() - 1 - x);
    const int16_t up = room(m_y);
    const int16_t down = room(m_image.height() - 1 - m_y);
    const auto inside = [&](int16_t dx, int16_t dy) -> int16_t {
        return (dx >= static_cast<int16_t>(-left)) & (dx <= right) & (dy >= static_cast<int16_t>(-up)) &
               (dy <= down);
    };
    const SmoothingKernel& kernel = smoothingKernels[m_orientations[x]];
    int32_t weight = 0;
    for (int i = 0; i < kTapsPerKernel; ++i) {
        const auto pixels = static_cast<int16_t>(
            inside(kernel.dx[i], kernel.dy[i]) +
            inside(static_cast<int16_t>(-kernel.dx[i]), static_cast<int16_t>(-kernel.dy[i])));
        weight += kernel.weight[i] * pixels;
    }
    return weight;
}

void LineSmoother::smooth(int from, int to) {
    weighPixels(from, to);
    const uint32_t* sums = m_weightedSums.data();
    uint8_t* row = m_image[m_y];

    // The stretch in which the whole kernel lies in the image.
    const bool innerRow = m_image.contains({kKernelReach, m_y}, kKernelReach);
    const int innerFrom = innerRow ? std::clamp(kKernelReach, from, to) : to;
    const int innerTo = std::clamp(m_image.width() - kKernelReach, innerFrom, to);

    for (int x = from; x < innerFrom; ++x) row[x] = static_cast<uint8_t>(sums[x] / weightInside(x));
    for (int x = innerFrom; x < innerTo; ++x) row[x] = static_cast<uint8_t>(sums[x] / kKernelWeight);
    for (int x = innerTo; x < to; ++x) row[x] = static_cast<uint8_t>(sums[x] / weightInside(x));
}

}  // namespace primary
