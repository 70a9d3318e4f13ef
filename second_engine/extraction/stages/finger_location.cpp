#include "second_engine/extraction/stages/finger_location.h"

#include "image_library/image_pool.h"

namespace tevKNL {
namespace {

constexpr uint8_t kMarked = 255;

/// Keeps the places with more than 300 marks among the 33 x 33 pixels about them.
void keepDenseMarks(const imgStd::CImgProc& frame, Image marks) {
    imgStd::IntImagePool pool{marks.rows(), marks.cols()};
    const imgStd::PooledIntImage sums = pool.Acquire();
    sums.fill(0);
    frame.BoxSum(marks, sums, 16);
    std::ranges::transform(sums.pixels(), marks.data(),
                           [](int32_t sum) { return sum > 300 * kMarked ? kMarked : uint8_t{0}; });
}

/// Closes narrow gaps, and then removes narrow areas.
void tidyAreas(const imgStd::CImgProc& frame, Image marks, Image scratch) {
    frame.Dilate(marks, scratch, 4);
    frame.Erode(marks, scratch, 10);
    frame.Dilate(marks, scratch, 10);
}

/// Labels every area, and returns the label of the first of the largest. When the labels run out, all further
/// areas share the last.
std::optional<uint8_t> labelLargestArea(const imgStd::CImgProc& frame, Image marks) {
    const imgStd::RoiRect roi = frame.GetROI();
    std::optional<uint8_t> largest;
    int largestArea = 0;
    uint8_t label = 8;
    for (int y = roi.top; y < roi.bottom; ++y) {
        for (int x = roi.left; x < roi.right; ++x) {
            if (marks[y][x] != kMarked) continue;
            int outline = 0;
            int area = 0;
            frame.LabelRegion(marks, y, x, label, outline, area);
            if (area > largestArea) largest = label;
            largestArea = std::max(largestArea, area);
            if (label < kMarked - 1) ++label;
        }
    }
    return largest;
}

/// The mean position of the pixels that bear a label.
Point centroid(ConstImage labels, uint8_t label) {
    int64_t count = 0;
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int y = 0; y < labels.rows(); ++y) {
        for (int x = 0; x < labels.cols(); ++x) {
            if (labels[y][x] != label) continue;
            ++count;
            sumX += x;
            sumY += y;
        }
    }
    return {static_cast<int>(sumX / count), static_cast<int>(sumY / count)};
}

struct Columns {
    int left;
    int right;  ///< exclusive
};

/// The columns of a window about `centre`, moved and cut to lie inside the frame.
Columns columnsAbout(int centre, int width, const imgStd::RoiRect& frame) {
    const int left = std::max(centre - (width + 1) / 2, frame.left);
    const int right = std::min(centre + (width + 1) / 2, frame.right);
    if (right - left >= width) return {left, right};
    if (left > frame.left) return {std::max(right - width, frame.left), right};
    return {left, std::min(left + width, frame.right)};
}

/// The row a little above the one in which the finger, followed upwards from its centre, has narrowed to 96
/// pixels. It is `top` for a finger that is no wider at its centre, or never narrows.
int rowAboveTip(ConstImage labels, uint8_t label, Columns columns, int centreRow, int top) {
    for (int y = centreRow; y >= top; --y) {
        if (std::count(labels[y] + columns.left, labels[y] + columns.right, label) > 96) continue;
        return y == centreRow ? top : y - 6;
    }
    return top;
}

}  // namespace

std::optional<Point> locateFinger(const imgStd::CImgProc& frame, Image marks, Image scratch, Point window) {
    keepDenseMarks(frame, marks);
    tidyAreas(frame, marks, scratch);
    const std::optional<uint8_t> finger = labelLargestArea(frame, marks);
    if (!finger) return std::nullopt;

    const imgStd::RoiRect roi = frame.GetROI();
    const Point centre = centroid(marks, *finger);
    const Columns columns = columnsAbout(centre.x, window.x, roi);
    const int row = rowAboveTip(marks, *finger, columns, centre.y, roi.top);
    return Point{columns.left, std::max(std::min(row, roi.bottom - window.y), roi.top)};
}

}  // namespace tevKNL
