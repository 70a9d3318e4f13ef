/*
 * Smooths the steps at block borders by moving the pixels on either side towards each other. The
 * unfiltered source decides, for each position along a border, between a weak and a strong filter,
 * and both kinds end in one routine that differs only in memory step and divisors. Results are
 * computed from the source and written to the destination, so one filter's output does not feed
 * another as long as the images share no memory.
 */
#include "image_library/deblock.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "image_library/logic_error.h"

namespace imgStd {
namespace {

constexpr int kBlockSide = 8;

/// The step is divided by these for the pixels of each side, from the edge outwards.
constexpr std::array kWeak = {2, 8};
constexpr std::array kStrong = {2, 4, 8};

/// The pointers are at the last pixel before the edge, and the first after it lies `across` further on.
void spreadStep(const uint8_t* src, uint8_t* dst, ptrdiff_t across, std::span<const int> divisors) {
    const int step = src[across] - src[0];
    const auto shift = [&](ptrdiff_t at, int change) {
        dst[at] = static_cast<uint8_t>(std::clamp(src[at] + change, 0, 255));
    };
    // With 100 before the edge and 120 after it the step is 20, so the strong divisors add 10, 5
    // and 2 on the near side and take 10, 5 and 2 off the far side.
    for (ptrdiff_t i = 0; i < std::ssize(divisors); ++i) {
        shift(-i * across, step / divisors[i]);
        shift((i + 1) * across, -step / divisors[i]);
    }
}

bool isUneven(const uint8_t* before, ptrdiff_t across) {
    return blockEdgeNotFlat(before[-across], before[0], before[across], before[2 * across]);
}

/// The two edges overlap near the corner, where the later write stands.
void softenBlock(ConstImage src, Image dst, int top, int left) {
    constexpr int kLast = kBlockSide - 1;
    for (int i = 0; i < kBlockSide; ++i) {
        if (i != 0 && i != kLast) {
            const auto filter =
                isUneven(&src[top + i][left + kLast], 1) ? deblockVertWeak : deblockVertStrong;
            filter(src, dst, top + i, left + kLast);
        }
        const auto filter =
            isUneven(&src[top + kLast][left + i], src.cols()) ? deblockHorzWeak : deblockHorzStrong;
        filter(src, dst, top + kLast, left + i);
    }
}

}  // namespace

void deblock8x8(ConstImage src, Image dst) {
    requireArgument(src && dst && src.rows() == dst.rows() && src.cols() == dst.cols());
    dst.copyFrom(src);
    // A block needs a whole block after it, so that the pixels past its edge exist: with 20 rows
    // only top = 0 passes, as 8 + 16 exceeds 20.
    for (int top = 0; top + 2 * kBlockSide <= src.rows(); top += kBlockSide) {
        for (int left = 0; left + 2 * kBlockSide <= src.cols(); left += kBlockSide)
            softenBlock(src, dst, top, left);
    }
}

// The step across the edge itself plays no part. Differences of 4 on both sides still count as
// flat and select the strong filter.
bool blockEdgeNotFlat(int outerBefore, int before, int after, int outerAfter) {
    return std::abs(outerBefore - before) >= 5 || std::abs(after - outerAfter) >= 5;
}

void deblockVertWeak(ConstImage src, Image dst, int row, int col) {
    spreadStep(&src[row][col], &dst[row][col], 1, kWeak);
}

void deblockVertStrong(ConstImage src, Image dst, int row, int col) {
    spreadStep(&src[row][col], &dst[row][col], 1, kStrong);
}

// Stepping by the column count reaches the next row, which relies on rows stored without gaps and
// on both images having one width.
void deblockHorzWeak(ConstImage src, Image dst, int row, int col) {
    spreadStep(&src[row][col], &dst[row][col], src.cols(), kWeak);
}

void deblockHorzStrong(ConstImage src, Image dst, int row, int col) {
    spreadStep(&src[row][col], &dst[row][col], src.cols(), kStrong);
}

}  // namespace imgStd
