/*
 * Measures how much pattern each 8 x 8 block shows and condenses that into a mean and a share of
 * active blocks. Both entry points go over the image twice: the first pass finds the mean, from
 * which the threshold of the second, percentAbove, is derived. Activities are computed afresh in
 * each pass.
 */
#include "primary_engine/extraction/block_activity.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <numeric>

namespace primary {
namespace {

constexpr int kSide = 8;
constexpr int kPixels = kSide * kSide;

class Mean {
public:
    void add(int value) {
        m_sum += value;
        ++m_count;
    }
    [[nodiscard]] int value() const { return m_count > 0 ? static_cast<int>(m_sum / m_count) : 0; }

private:
    int64_t m_sum = 0;
    int64_t m_count = 0;
};

// Blurs with weights 1-2-1 in both directions, which add up to 16. The blur reads one pixel beyond
// each side of the block, so the block must not touch the image's edge. The sum of squares is at
// most 64 x 255 x 255 and fits an int.
int activityOfBlock(const uint8_t* corner, ptrdiff_t stride) {
    const auto blurAcross = [](const uint8_t* pixel) { return pixel[-1] + 2 * pixel[0] + pixel[1]; };
    std::array<int, kPixels> blurred{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint8_t* pixel = corner + y * stride + x;
            blurred[y * kSide + x] =
                (blurAcross(pixel - stride) + 2 * blurAcross(pixel) + blurAcross(pixel + stride)) / 16;
        }
    }
    const int mean = std::accumulate(blurred.begin(), blurred.end(), 0) / kPixels;
    int squares = 0;
    for (const int value : blurred) squares += (value - mean) * (value - mean);
    return squares / kPixels;
}

/// Calls `visit(col, row, activity)` for each block but the outermost.
template <typename Visit>
void forEachBlock(const uint8_t* image, int width, int height, Visit visit) {
    // A width of 256 gives 32 columns, of which 1 to 30 are visited; with a side below 24 pixels
    // there are none. Pixels beyond the last whole block are ignored.
    for (int row = 1; row < height / kSide - 1; ++row) {
        for (int col = 1; col < width / kSide - 1; ++col) {
            visit(col, row, activityOfBlock(image + (ptrdiff_t{row} * width + col) * kSide, width));
        }
    }
}

int percentAbove(const uint8_t* image, int width, int height, int threshold) {
    Mean percent;
    // Averaging 100s and 0s yields the percentage, rounded down: 2 blocks of 3 give 66.
    forEachBlock(image, width, height,
                 [&](int, int, int activity) { percent.add(activity > threshold ? 100 : 0); });
    return percent.value();
}

}  // namespace

QuadrantActivity blockActivityQuadrants(const uint8_t* binary, int width, int height) {
    const int middleCol = width / kSide / 2;
    const int middleRow = height / kSide / 2;
    Mean all, topLeft, topRight, bottomLeft, bottomRight;
    forEachBlock(binary, width, height, [&](int col, int row, int activity) {
        all.add(activity);
        if (col < middleCol && row < middleRow) {
            topLeft.add(activity);
        } else if (col > middleCol && row < middleRow) {
            topRight.add(activity);
        } else if (col < middleCol && row > middleRow) {
            bottomLeft.add(activity);
        } else {
            bottomRight.add(activity);  // With the middle column and the middle row.
        }
    });
    return {
        .mean = all.value(),
        .activePercent = percentAbove(binary, width, height, std::clamp(all.value(), 50, 1500)),
        .topVersusBottom =
            std::abs(topLeft.value() + topRight.value() - bottomLeft.value() - bottomRight.value()),
        .leftVersusRight =
            std::abs(topLeft.value() + bottomLeft.value() - topRight.value() - bottomRight.value()),
    };
}

int blockActivity(int width, int height, const uint8_t* image, uint8_t& activePercent, int& mean) {
    Mean all;
    forEachBlock(image, width, height, [&](int, int, int activity) { all.add(activity); });
    mean = all.value() / 8;
    // The block activities themselves are not divided by 8: a mean activity of 2400 gives a
    // threshold of 300, while 800 gives 100, raised to 125.
    activePercent = static_cast<uint8_t>(percentAbove(image, width, height, std::clamp(mean, 125, 400)));
    return 0;
}

}  // namespace primary
