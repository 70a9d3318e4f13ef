#include <algorithm>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

constexpr int kDeepestRamp = 32;

/// One border's ramp. `lineAt(depth)` is the row or column that far from the border. Overwrites the lines
/// of the ramp but the innermost `spared`, and returns its depth, which is at most `limit`.
template <typename LineAt>
int flattenRamp(Image image, int limit, int spared, LineAt lineAt) {
    int depth = 0;
    int mean = 0;
    for (int outerMean = 0; depth < limit; ++depth, outerMean = mean) {
        mean = meanOfRect(image, lineAt(depth));
        if (mean < outerMean) break;
    }
    const auto grey = static_cast<uint8_t>(std::min(mean + 1, 255));
    for (int i = 0; i < depth - spared; ++i) fillRect(image, lineAt(i), grey);
    return depth;
}

}  // namespace

void CImgProc::FlattenBorders(Image image) const {
    requireImages(image);
    requireArgument(m_nRows >= kDeepestRamp && m_nCols >= kDeepestRamp);

    const auto row = [&](int y) { return RoiRect{0, y, m_nCols, y + 1}; };
    const int top = flattenRamp(image, kDeepestRamp, 0, row);
    const int bottom = m_nRows - flattenRamp(image, kDeepestRamp - 1, 1,
                                             [&](int depth) { return row(m_nRows - 1 - depth); });
    if (top >= bottom) return;

    const auto column = [&](int x) { return RoiRect{x, top, x + 1, bottom}; };
    flattenRamp(image, kDeepestRamp, 0, column);
    flattenRamp(image, kDeepestRamp - 1, 1, [&](int depth) { return column(m_nCols - 1 - depth); });
}

}  // namespace imgStd
