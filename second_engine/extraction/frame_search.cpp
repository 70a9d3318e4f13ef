#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "second_engine/extraction/image_crop.h"

namespace tevKNL {
namespace {

/// Where the line that peaks at `peak` ends in the direction `way` (-1 or 1). `counts` are the marks in each
/// of the parallel rows or columns, which are `length` pixels long.
std::optional<int> findEdge(std::span<const int> counts, int length, int peak, int way) {
    const int size = static_cast<int>(counts.size());
    const int end = way < 0 ? 2 : size - 2;
    if ((end - peak) * way < 0) return peak;

    // The steepest drop over two pixels, if it is at least half the length.
    std::optional<int> edge;
    int steepest = 0;
    for (int i = peak; i != end; i += way) {
        const int beyond = counts[i + 2 * way];
        const int drop = std::abs(counts[i] - beyond);
        if (drop < length / 2) continue;
        if (drop > steepest) edge = i;
        steepest = std::max(steepest, drop);
        if (counts[i] + beyond < length) break;
    }
    // A line that is all but unbroken is believed without one.
    if (!edge && counts[peak] > 95 * length / 100) return peak + 2 * way;
    return edge;
}

int32_t findLine(std::span<const int> counts, int length, int offset, int32_t& first, int32_t& last) {
    const int peak = static_cast<int>(std::ranges::max_element(counts) - counts.begin());
    if (counts[peak] == 0 || counts[peak] < 3 * length / 4) return imgStd::kNoUsableContent;

    const std::optional<int> before = findEdge(counts, length, peak, -1);
    const std::optional<int> after = findEdge(counts, length, peak, 1);
    if (!before && !after) return imgStd::kNoUsableContent;

    constexpr int kUsualThickness = 4;
    first = offset + (before ? *before : *after - kUsualThickness);
    last = offset + (after ? *after : *before + kUsualThickness);
    return 0;
}

/// How far from the border a line is looked for. A side too short for that is searched in halves.
int searchDepth(int side) { return side < 64 ? side / 2 : 64; }

}  // namespace

int32_t CImgCrop::RowBandEdges(imgStd::ConstImage marks, const imgStd::RoiRect& rect, int32_t& first,
                               int32_t& last) {
    if (rect.empty()) return imgStd::kNoUsableContent;
    std::vector<int> counts(rect.height());
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) counts[y - rect.top] += marks[y][x] != 0;
    }
    return findLine(counts, rect.width(), rect.top, first, last);
}

int32_t CImgCrop::ColBandEdges(imgStd::ConstImage marks, const imgStd::RoiRect& rect, int32_t& first,
                               int32_t& last) {
    if (rect.empty()) return imgStd::kNoUsableContent;
    std::vector<int> counts(rect.width());
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) counts[x - rect.left] += marks[y][x] != 0;
    }
    return findLine(counts, rect.height(), rect.left, first, last);
}

int32_t CImgCrop::FrameRect(imgStd::ConstImage marks, imgStd::RoiRect& frame) {
    constexpr int kClearance = 2;
    const int rows = marks.rows();
    const int cols = marks.cols();

    // A search that finds no line leaves the image's border as the edge.
    frame = {0, 0, cols, rows};
    int32_t outerEdge = 0;
    RowBandEdges(marks, {0, 0, cols, searchDepth(rows)}, outerEdge, frame.top);
    RowBandEdges(marks, {0, rows - searchDepth(rows), cols, rows}, frame.bottom, outerEdge);

    const imgStd::RoiRect between = frame.inset(kClearance);
    ColBandEdges(marks, {0, between.top, searchDepth(cols), between.bottom}, outerEdge, frame.left);
    ColBandEdges(marks, {cols - searchDepth(cols), between.top, cols, between.bottom}, frame.right,
                 outerEdge);
    frame = frame.inset(kClearance);
    return 0;
}

}  // namespace tevKNL
