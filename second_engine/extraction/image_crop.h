#pragma once

#include <cstdint>

#include "image_library/fixed_math.h"
#include "image_library/image_pool.h"
#include "image_library/img_proc.h"

namespace tevKNL {

/// Cuts a window out of a larger image, and remembers where it lay.
///
/// A source is one block of `srcRows` x `srcCols` bytes and a destination one of `winRows` x `winCols`. The
/// caller sees to it that the window is no larger than the source. Operations return 0 unless they say
/// otherwise.
class CImgCrop {
public:
    static constexpr int32_t kModeNone = 1;
    static constexpr int32_t kModeAuto = 2;

    /// The top left corner of the last window in its source.
    int32_t GetCropOrigin(int32_t& row, int32_t& col) const;

    /// Copies nothing for kModeNone, and is CropAuto for kModeAuto and CropCentre for any other mode.
    int32_t Crop(const uint8_t* src, int32_t srcRows, int32_t srcCols, uint8_t* dst, int32_t winRows,
                 int32_t winCols, int32_t mode);

    /// The window in the middle of the source.
    int32_t CropCentre(const uint8_t* src, int32_t srcRows, int32_t srcCols, uint8_t* dst, int32_t winRows,
                       int32_t winCols);

    /// The window about any point, moved as far as it must be to lie inside the source.
    int32_t CropAt(const uint8_t* src, int32_t srcRows, int32_t srcCols, int32_t centreRow, int32_t centreCol,
                   uint8_t* dst, int32_t winRows, int32_t winCols);

    /// The window of a mask about its centroid, with its values as weights; the middle one of an empty mask.
    int32_t CropByMask(const uint8_t* mask, int32_t srcRows, int32_t srcCols, uint8_t* dst, int32_t winRows,
                       int32_t winCols);

    /// The window that starts at the tip of the largest ridged area, or the top left one if there is none.
    /// Throws `imgStd::CLogicError` 3 for a source without contrast, one whose sides are both below 66, or
    /// one whose frame leaves no room.
    int32_t CropAuto(const uint8_t* src, int32_t srcRows, int32_t srcCols, uint8_t* dst, int32_t winRows,
                     int32_t winCols);

    /// Clears the origin and prepares CropAuto's images, for a source and a window given at half size.
    int32_t SetSizes(int32_t rows, int32_t cols, int32_t winRows, int32_t winCols);

    /// Makes those images anew, and gives them up.
    int32_t ReacquireImages();
    int32_t ClearImages();

    // The edge of a sensor's glass shows as a line of contrast near the border of the image. These three look
    // for such lines (frame_search.cpp) in `marks`, which is not 0 where there is contrast.

    /// The first and the last row of the strongest horizontal line in `rect`, which lies inside the image.
    /// Returns 21, and leaves both as they are, when no line crosses three quarters of the rectangle.
    static int32_t RowBandEdges(imgStd::ConstImage marks, const imgStd::RoiRect& rect, int32_t& first,
                                int32_t& last);

    /// The same for the columns of a vertical line.
    static int32_t ColBandEdges(imgStd::ConstImage marks, const imgStd::RoiRect& rect, int32_t& first,
                                int32_t& last);

    /// What lies two pixels inside those lines or, where there is none, inside the border. Lines that are too
    /// close together give a rectangle that is inside out.
    static int32_t FrameRect(imgStd::ConstImage marks, imgStd::RoiRect& frame);

private:
    /// Copies the window at `origin`, after moving that as far as it must to keep the window inside.
    int32_t copyWindow(imgStd::ConstImage source, imgStd::Point origin, imgStd::Image window);

    imgStd::Point m_origin;

    // CropAuto works at half size.
    imgStd::CImgProc m_imgProc;
    imgStd::Point m_halfWindow;  ///< columns and rows
    imgStd::ImagePool m_pool;
    imgStd::PooledImage m_halfImage;
    imgStd::PooledImage m_marks;
    imgStd::PooledImage m_scratch;
};

}  // namespace tevKNL
