/*
 * Keeps the image size, region and radius limit that the class's operations check their arguments
 * against, and copies whole images or the region.
 */
#include "image_library/img_proc.h"

#include <algorithm>

namespace imgStd {

void CImgProc::SetSize(int rows, int cols) {
    requireArgument(rows >= 0 && rows <= kMaxSide && cols >= 0 && cols <= kMaxSide);
    m_nRows = rows;
    m_nCols = cols;
    // 640 x 480 gives 319. An image of 0 x 0 gives -1, so that requireRadius refuses even radius
    // 0.
    m_nMaxRadius = (std::max(rows, cols) - 1) >> 1;
    m_roi = {0, 0, cols, rows};
}

void CImgProc::InitWithROI(int rows, int cols, const RoiRect& roi) {
    // `roi` may refer to this object's own region, which a SetSize on it would overwrite before
    // SetROI read it.
    CImgProc sized{rows, cols};
    sized.SetROI(roi);
    *this = sized;
}

void CImgProc::SetDims(uint32_t rows, uint32_t cols) {
    if (rows > kMaxSide || cols > kMaxSide) throwEngineError(kInvalidParameter);
    // The region and radius limit keep their old values; requireImages throws while the region
    // reaches beyond the new size.
    m_nRows = static_cast<int>(rows);
    m_nCols = static_cast<int>(cols);
}

void CImgProc::SetROI(const RoiRect& roi) {
    requireArgument(0 <= roi.top && roi.top <= roi.bottom && roi.bottom <= m_nRows);
    requireArgument(0 <= roi.left && roi.left <= roi.right && roi.right <= m_nCols);
    m_roi = roi;
}

void CImgProc::CopyImage(ConstImage src, Image dst) const {
    requireImages(src, dst);
    dst.copyFrom(src);
}

void CImgProc::CopyROI(ConstImage src, Image dst) const {
    requireImages(src, dst);
    for (int y = m_roi.top; y < m_roi.bottom; ++y)
        std::copy_n(src[y] + m_roi.left, m_roi.width(), dst[y] + m_roi.left);
}

}  // namespace imgStd
