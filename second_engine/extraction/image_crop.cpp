#include "second_engine/extraction/image_crop.h"

#include <algorithm>
#include <optional>

#include "second_engine/extraction/stages/finger_location.h"

namespace tevKNL {
namespace {

/// Where a window of `window` pixels about `centre` starts, before it is moved inside a source of `source`.
int startAbout(int centre, int window, int source) {
    return std::clamp(centre, 0, source) - (window + 1) / 2;
}

/// The centroid of a mask with its values as weights; nothing for an empty one.
std::optional<Point> weightedCentroid(ConstImage mask) {
    int64_t weight = 0;
    float rowMoment = 0;
    float colMoment = 0;
    for (int y = 0; y < mask.rows(); ++y) {
        for (int x = 0; x < mask.cols(); ++x) {
            const int value = mask[y][x];
            weight += value;
            rowMoment += static_cast<float>(value * y);
            colMoment += static_cast<float>(value * x);
        }
    }
    if (weight == 0) return std::nullopt;
    const auto mean = [&](float moment) {
        return static_cast<int>(moment / static_cast<float>(weight) + 0.5);
    };
    return Point{mean(colMoment), mean(rowMoment)};
}

/// The mean of each 2 x 2 pixels. Unlike CImgProc::HalfSample it rounds down.
void halve(ConstImage source, Image half) {
    for (int i = 0; i < half.rows(); ++i) {
        const uint8_t* const upper = source[2 * i];
        const uint8_t* const lower = source[2 * i + 1];
        for (int j = 0; j < half.cols(); ++j) {
            half[i][j] = static_cast<uint8_t>(
                (upper[2 * j] + upper[2 * j + 1] + lower[2 * j] + lower[2 * j + 1]) >> 2);
        }
    }
}

}  // namespace

int32_t CImgCrop::GetCropOrigin(int32_t& row, int32_t& col) const {
    row = m_origin.y;
    col = m_origin.x;
    return 0;
}

int32_t CImgCrop::Crop(const uint8_t* src, int32_t srcRows, int32_t srcCols, uint8_t* dst, int32_t winRows,
                       int32_t winCols, int32_t mode) {
    if (mode == kModeNone) return 0;
    if (mode == kModeAuto) return CropAuto(src, srcRows, srcCols, dst, winRows, winCols);
    return CropCentre(src, srcRows, srcCols, dst, winRows, winCols);
}

int32_t CImgCrop::CropCentre(const uint8_t* src, int32_t srcRows, int32_t srcCols, uint8_t* dst,
                             int32_t winRows, int32_t winCols) {
    const Point origin{(srcCols - winCols + 1) / 2, (srcRows - winRows + 1) / 2};
    return copyWindow({src, srcRows, srcCols}, origin, {dst, winRows, winCols});
}

int32_t CImgCrop::CropAt(const uint8_t* src, int32_t srcRows, int32_t srcCols, int32_t centreRow,
                         int32_t centreCol, uint8_t* dst, int32_t winRows, int32_t winCols) {
    const Point origin{startAbout(centreCol, winCols, srcCols), startAbout(centreRow, winRows, srcRows)};
    return copyWindow({src, srcRows, srcCols}, origin, {dst, winRows, winCols});
}

int32_t CImgCrop::CropByMask(const uint8_t* mask, int32_t srcRows, int32_t srcCols, uint8_t* dst,
                             int32_t winRows, int32_t winCols) {
    const std::optional<Point> centre = weightedCentroid({mask, srcRows, srcCols});
    if (!centre) return CropCentre(mask, srcRows, srcCols, dst, winRows, winCols);
    return CropAt(mask, srcRows, srcCols, centre->y, centre->x, dst, winRows, winCols);
}

int32_t CImgCrop::CropAuto(const uint8_t* src, int32_t srcRows, int32_t srcCols, uint8_t* dst,
                           int32_t winRows, int32_t winCols) {
    const ConstImage source{src, srcRows, srcCols};
    SetSizes(srcRows / 2, srcCols / 2, winRows / 2, winCols / 2);
    halve(source, m_halfImage);
    m_imgProc.LocalRangeMask(m_halfImage, m_marks);

    imgStd::RoiRect frame;
    FrameRect(m_marks, frame);
    m_imgProc.SetROI(frame);

    const Point corner = locateFinger(m_imgProc, m_marks, m_scratch, m_halfWindow).value_or(Point{});
    return copyWindow(source, {2 * corner.x, 2 * corner.y}, {dst, winRows, winCols});
}

int32_t CImgCrop::SetSizes(int32_t rows, int32_t cols, int32_t winRows, int32_t winCols) {
    m_origin = {};
    m_halfWindow = {winCols, winRows};
    m_imgProc.SetSize(rows, cols);
    const bool imagesFit = m_halfImage && m_halfImage.rows() == rows && m_halfImage.cols() == cols;
    return imagesFit ? 0 : ReacquireImages();
}

int32_t CImgCrop::ReacquireImages() {
    ClearImages();
    m_pool.Init(m_imgProc.rows(), m_imgProc.cols(), 3);
    for (imgStd::PooledImage* image : {&m_halfImage, &m_marks, &m_scratch}) *image = m_pool.Acquire();
    return 0;
}

int32_t CImgCrop::ClearImages() {
    for (imgStd::PooledImage* image : {&m_halfImage, &m_marks, &m_scratch}) image->reset();
    return 0;
}

int32_t CImgCrop::copyWindow(ConstImage source, Point origin, Image window) {
    m_origin = {std::clamp(origin.x, 0, source.cols() - window.cols()),
                std::clamp(origin.y, 0, source.rows() - window.rows())};
    for (int y = 0; y < window.rows(); ++y)
        std::copy_n(source[m_origin.y + y] + m_origin.x, window.cols(), window[y]);
    return 0;
}

}  // namespace tevKNL
