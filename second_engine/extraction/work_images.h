#pragma once

#include "image_library/image_pool.h"

namespace tevKNL {

/// The memory of an extractor, for one work size.
struct WorkPools {
    WorkPools(int rows, int cols);

    imgStd::ImagePool pixels;  ///< images of the work size
    imgStd::ImagePool cells;   ///< images with one byte for each cell of 3 x 3 pixels
};

/// The images of one extraction or rating, on loan from the pools. They start with undefined content, and no
/// stage reads what an earlier one has not written.
struct WorkImages {
    explicit WorkImages(WorkPools& pools);

    imgStd::PooledImage m_pOrgImg;  ///< The print: first grey, then black and white, at last its skeleton.
    imgStd::PooledImage m_pMskImg;  ///< 128 where minutiae are looked for, else 0.
    imgStd::PooledImage m_pEnhImg;  ///< What the stages measure: an enhanced or binary copy of the print.
    imgStd::PooledImage m_pOrtImg;  ///< The ridge orientation and the background.
    imgStd::PooledImage pOrtBin;    ///< The same, measured again on the binary print.
    imgStd::PooledImage m_pRdgWid;  ///< The ridge width.
    imgStd::PooledImage pBufImg1;   ///< Scratch, as are the next two.
    imgStd::PooledImage pBufImg2;
    imgStd::PooledImage m_pTmpImg;

    imgStd::PooledImage m_pShrinkOrt;   ///< The cells of the orientation image that was made last.
    imgStd::PooledImage m_pOrtWithMsk;  ///< The cells of the first, which decided what is background.
    imgStd::PooledImage m_pShrinkWid;   ///< The cells of the ridge width.
};

}  // namespace tevKNL
