#pragma once

#include <array>
#include <cstdint>

/// The parts of `CImgProc::LocalRangeMask`.
namespace imgStd {

/// The grey levels of a sliding window, with a tracker at each end that follows the level of a fixed rank.
struct RangeHistogram {
    static constexpr int kRank = 9;

    std::array<int32_t, 256> bins{};
    int low = 0;
    int atOrBelowLow = 0;
    int high = 255;
    int atOrAboveHigh = 0;
};

inline void rangeHistAdd(RangeHistogram& window, uint8_t grey) {
    ++window.bins[grey];
    window.atOrBelowLow += grey <= window.low ? 1 : 0;
    window.atOrAboveHigh += grey >= window.high ? 1 : 0;
}

inline void rangeHistRemove(RangeHistogram& window, uint8_t grey) {
    --window.bins[grey];
    window.atOrBelowLow -= grey <= window.low ? 1 : 0;
    window.atOrAboveHigh -= grey >= window.high ? 1 : 0;
}

inline void rangeHistCopy(const RangeHistogram& from, RangeHistogram& to) { to = from; }

/// Moves `low` to the ninth darkest and `high` to the ninth brightest pixel. The window must hold at least
/// nine.
inline void rangeHistNormalize(RangeHistogram& window) {
    constexpr int kRank = RangeHistogram::kRank;
    const auto& bins = window.bins;
    while (window.atOrBelowLow < kRank) window.atOrBelowLow += bins[++window.low];
    while (window.atOrBelowLow - bins[window.low] >= kRank) window.atOrBelowLow -= bins[window.low--];
    while (window.atOrAboveHigh < kRank) window.atOrAboveHigh += bins[--window.high];
    while (window.atOrAboveHigh - bins[window.high] >= kRank) window.atOrAboveHigh -= bins[window.high++];
}

/// 255 when the window's range from `low` to `high` shows ridges, else 0. A pixel brighter than the image's
/// `brightLevel` needs two `step`s of range instead of one, and one brighter than `high` three.
constexpr uint8_t localRangeTest(int pixel, int low, int high, int brightLevel, int step) {
    const int steps = pixel > high ? 3 : (pixel > brightLevel ? 2 : 1);
    return high - low > steps * step ? 255 : 0;
}

}  // namespace imgStd
