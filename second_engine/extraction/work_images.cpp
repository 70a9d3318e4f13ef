#include "second_engine/extraction/work_images.h"

#include "second_engine/extraction/debug/debug_output.h"
#include "second_engine/extraction/stages/cell_grid.h"

namespace tevKNL {
namespace {

constexpr int kPixelImages = 9;
constexpr int kCellImages = 3;

imgStd::PooledImage take(imgStd::ImagePool& pool) {
    imgStd::PooledImage image = pool.Acquire();
    // Some images are dumped before they are written, and must not show the previous finger.
    if (DebugOutput::isOn()) image.fill(0);
    return image;
}

}  // namespace

WorkPools::WorkPools(int rows, int cols)
    : pixels{rows, cols, kPixelImages}, cells{cellsAlong(rows), cellsAlong(cols), kCellImages} {}

WorkImages::WorkImages(WorkPools& pools)
    : m_pOrgImg{take(pools.pixels)},
      m_pMskImg{take(pools.pixels)},
      m_pEnhImg{take(pools.pixels)},
      m_pOrtImg{take(pools.pixels)},
      pOrtBin{take(pools.pixels)},
      m_pRdgWid{take(pools.pixels)},
      pBufImg1{take(pools.pixels)},
      pBufImg2{take(pools.pixels)},
      m_pTmpImg{take(pools.pixels)},
      m_pShrinkOrt{take(pools.cells)},
      m_pOrtWithMsk{take(pools.cells)},
      m_pShrinkWid{take(pools.cells)} {}

}  // namespace tevKNL
