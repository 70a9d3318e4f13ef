/*
 * Smooths each pixel with a kernel chosen by its orientation. Rows are first copied into a ring of
 * strips, in which four pixels of a column form one word, and the weighted sums are taken from
 * there, so results can be written straight into the image. Each row takes one call of nextRow,
 * which brings in the strip that the kernel newly reaches, followed by smooth for the wanted
 * stretches. The sums treat pixels outside the image as 0, and the divisor is reduced to match.
 */
#include "primary_engine/extraction/stages/line_smoother.h"

#include <algorithm>

#include <smmintrin.h>

#include "primary_engine/extraction/stages/lanes.h"

namespace primary {
namespace {

// The rows, from the one being smoothed, at which a block can start.
constexpr int kFirstTop = -kKernelReach;
// A block that starts here ends on the last row the kernel reaches.
constexpr int kLastTop = kKernelReach + 1 - kBlockSide;
constexpr int kRingStrips = kLastTop - kFirstTop + 1;

// Byte `i` of word `x` is the pixel of row `i` in column `x`.
void interleave(std::array<const uint8_t*, kBlockSide> rows, int width, uint8_t* __restrict columns) {
    for (ptrdiff_t x = 0; x < width; ++x) {
        for (int i = 0; i < kBlockSide; ++i) columns[x * kBlockSide + i] = rows[i][x];
    }
}

/// Half of a kernel's weighted sum, spread over the four lanes.
__m128i weighBlock(const uint32_t* pixels, const uint32_t* mirrorPixels, const KernelBlock& block) {
    const auto vectorOf = [](const auto& row) {
        // This load requires tables aligned to 16 bytes. The pixel load below does not, as a block
        // can start at any column.
        return _mm_load_si128(reinterpret_cast<const __m128i*>(row.data()));
    };
    const auto pick = [](const uint32_t* from, __m128i indices) {
        return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), indices);
    };
    // A pixel and its mirror image through the centre have the same weight, so they are added
    // before the multiplication. The sum of two bytes is at most 510 and fits a 16-bit lane.
    const __m128i pairs =
        _mm_add_epi16(pick(pixels, vectorOf(block.pick)), pick(mirrorPixels, vectorOf(block.mirrorPick)));
    return _mm_madd_epi16(pairs, vectorOf(block.weight));
}

}  // namespace

LineSmoother::LineSmoother(RowImage& image)
    : m_image{image},
      m_stride{kKernelReach + image.width() + lanes::kCount + kKernelReach},
      m_strips(static_cast<size_t>(2 * kRingStrips) * m_stride),
      m_blankRow(image.width()),
      m_orientations(image.width() + lanes::kCount),
      m_weightedSums(image.width() + lanes::kCount) {
    // Offsets count from the pixel's column in the strip that starts at kFirstTop, the same origin
    // that weighPixels uses.
    const auto offsetOf = [&](int left, int top) { return (top - kFirstTop) * m_stride + left; };
    for (size_t orientation = 0; orientation < m_offsets.size(); ++orientation) {
        for (int i = 0; i < 2; ++i) {
            const auto [left, top] = smoothingBlocks[orientation][i].corner;
            m_offsets[orientation].block[i] = offsetOf(left, top);
            // The mirror image of columns `left` .. `left + 3` starts at `-left - 3`. A block at
            // 1..4 becomes one at -4..-1.
            m_offsets[orientation].mirror[i] = offsetOf(1 - kBlockSide - left, 1 - kBlockSide - top);
        }
    }
    // Strips that start higher lie wholly above the image and are already 0. The one at kLastTop
    // is left to the first nextRow.
    for (int top = 1 - kBlockSide; top < kLastTop; ++top) addStrip(top);
}

// Gives column 0 in the first copy of the ring, past the left margin. `top` must be at least
// kFirstTop, or the remainder would be negative.
uint32_t* LineSmoother::stripAt(int top) {
    return m_strips.data() + (top - kFirstTop) % kRingStrips * m_stride + kKernelReach;
}

void LineSmoother::addStrip(int top) {
    const int width = m_image.width();
    const auto row = [&](int y) { return y >= 0 && y < m_image.height() ? m_image[y] : m_blankRow.data(); };
    uint32_t* strip = stripAt(top);
    interleave({row(top), row(top + 1), row(top + 2), row(top + 3)}, width,
               reinterpret_cast<uint8_t*>(strip));
    // The second copy lets a read run past the end of the ring. Only the image's columns are
    // written, so the margins on both sides stay 0.
    std::copy_n(strip, width, strip + kRingStrips * m_stride);
}

void LineSmoother::nextRow(const uint8_t* cells) {
    // The new strip takes the slot of the one that starts just above the kernel's reach, which is
    // no longer needed. `m_y` begins at -1, so this must run before the first smooth.
    addStrip(++m_y + kLastTop);
    std::transform(cells, cells + m_image.width(), m_orientations.begin(),
                   [](uint8_t cell) { return orientationOf(cell); });
}

/// Works on whole groups of pixels, for which the buffers have room.
void LineSmoother::weighPixels(int from, int to) {
    // The highest strip in reach may sit in any slot of the first copy; thanks to the second, the
    // others follow it in order without a wrap.
    const uint32_t* strips = stripAt(m_y + kFirstTop);
    const uint8_t* orientations = m_orientations.data();
    uint32_t* sums = m_weightedSums.data();
    const auto weigh = [&](ptrdiff_t x) {
        const auto& blocks = smoothingBlocks[orientations[x]];
        const BlockOffsets& offsets = m_offsets[orientations[x]];
        const uint32_t* origin = strips + x;
        return _mm_add_epi32(weighBlock(origin + offsets.block[0], origin + offsets.mirror[0], blocks[0]),
                             weighBlock(origin + offsets.block[1], origin + offsets.mirror[1], blocks[1]));
    };
    // The last group can run up to three pixels past `to`. Past the image their orientations are
    // 0, a valid index, and their sums are not used. Two rounds of horizontal adding turn four
    // vectors into one sum for each pixel, in order.
    for (ptrdiff_t x = from; x < to; x += lanes::kCount) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x),
                         _mm_hadd_epi32(_mm_hadd_epi32(weigh(x), weigh(x + 1)),
                                        _mm_hadd_epi32(weigh(x + 2), weigh(x + 3))));
    }
}

/// The weight of the pixels under the kernel at column `x` that lie in the image.
uint32_t LineSmoother::weightInside(int x) const {
    const SmoothingKernel& kernel = smoothingKernels[m_orientations[x]];
    // Adds the weight cut off at both ends, as a narrow image can lose some on either side.
    // Distances beyond the kernel's reach share the last entry.
    const auto beyond = [](const auto& weights, int position, int size) {
        return weights[std::min(position, kKernelReach)] +
               weights[std::min(size - 1 - position, kKernelReach)];
    };
    const uint32_t beside = beyond(kernel.weightBeyondColumn, x, m_image.width());
    const uint32_t aboveOrBelow = beyond(kernel.weightBeyondRow, m_y, m_image.height());
    // With a loss in one direction only, no pixel is subtracted twice. Otherwise the taps are
    // counted one by one, each with its mirror image.
    if (beside == 0 || aboveOrBelow == 0) return kernel.weight - beside - aboveOrBelow;

    // In a corner, a pixel can be beyond two edges at once.
    uint32_t weight = 0;
    for (const KernelTap& tap : kernel.taps) {
        if (m_image.contains({x + tap.dx, m_y + tap.dy})) weight += tap.weight;
        if (m_image.contains({x - tap.dx, m_y - tap.dy})) weight += tap.weight;
    }
    return weight;
}

// Needs `from` <= `to`. The stretches of a row may come in any order, because the sums do not read
// the image.
void LineSmoother::smooth(int from, int to) {
    weighPixels(from, to);
    const uint32_t* sums = m_weightedSums.data();
    uint8_t* row = m_image[m_y];

    // The stretch in which the whole kernel lies in the image.
    const bool innerRow = m_image.contains({kKernelReach, m_y}, kKernelReach);
    // In a row near the top or bottom, or in an image narrower than the kernel, the inner stretch
    // is empty and the first loop does all the work.
    const int innerFrom = innerRow ? std::clamp(kKernelReach, from, to) : to;
    const int innerTo = std::clamp(m_image.width() - kKernelReach, innerFrom, to);

    for (int x = from; x < innerFrom; ++x) row[x] = static_cast<uint8_t>(sums[x] / weightInside(x));
    for (int x = innerFrom; x < innerTo; ++x) row[x] = static_cast<uint8_t>(sums[x] / kKernelWeight);
    for (int x = innerTo; x < to; ++x) row[x] = static_cast<uint8_t>(sums[x] / weightInside(x));
}

}  // namespace primary
