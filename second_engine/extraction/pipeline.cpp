/*
 * Runs the extraction stages over one shared set of work images. m_pOrgImg carries the print from
 * grey to binary to thinned ridges, while orientation, ridge width and background go into images
 * beside it that later steps read. Ridge widths must therefore be in place before binarise, and
 * thin must come before findMinutiae, which takes both the thinned print and the binary copy that
 * thin leaves in m_pEnhImg.
 */
#include "second_engine/extraction/pipeline.h"

#include "image_library/img_proc.h"
#include "second_engine/extraction/debug/debug_output.h"
#include "second_engine/extraction/stages/binarisation.h"
#include "second_engine/extraction/stages/broken_ridges.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/contrast.h"
#include "second_engine/extraction/stages/false_minutiae.h"
#include "second_engine/extraction/stages/minutia_detection.h"
#include "second_engine/extraction/stages/orientation_field.h"
#include "second_engine/extraction/stages/oriented_enhancement.h"
#include "second_engine/extraction/stages/oriented_smoothing.h"
#include "second_engine/extraction/stages/ridge_width.h"
#include "second_engine/extraction/stages/smoothing.h"
#include "second_engine/extraction/stages/thinning.h"

namespace tevKNL {
namespace {

// imageEnhanceByNbrCompare writes pBufImg1 before reading it, so whatever meanSmooth leaves there
// does not affect the result.
void stretchContrast(const WorkImages& images, int deviationRadius) {
    meanSmooth(images.m_pOrgImg, images.pBufImg1);
    imageEnhanceByNbrCompare(images.m_pOrgImg, images.m_pEnhImg, images.pBufImg1, images.pBufImg2,
                             deviationRadius);
}

}  // namespace

uint8_t ratePrint(const WorkImages& images) {
    // A fixed radius needs a large enough image: above half the longer side it makes
    // imageEnhanceByNbrCompare throw.
    stretchContrast(images, 127);
    return qualityFromClarity(
        orientationFieldWithQlt(images.m_pEnhImg, {images.m_pShrinkOrt, images.m_pOrtImg}));
}

void Pipeline::shiftRows() {
    // Column 0 keeps its value and the last column is lost: a row 5 6 7 becomes 5 5 6.
    for (int y = 0; y < m_pOrgImg.rows(); ++y) std::shift_right(m_pOrgImg[y], m_pOrgImg[y + 1], 1);
}

uint8_t Pipeline::enhanceGreyPrint() {
    debugPause();
    // Derived from the width, so it cannot exceed half the longer side: 256 columns give 127.
    stretchContrast(*this, (m_pOrgImg.cols() - 1) / 2);
    dump(After::kContrast);
    const uint8_t quality =
        ortImageBy2Stage(m_pOrgImg, m_pEnhImg, {m_pShrinkOrt, m_pOrtImg}, m_pOrtWithMsk, pBufImg1, pBufImg2);
    dump(After::kOrientation);
    ortSmooth(m_pOrgImg, m_pShrinkOrt);
    dump(After::kSmoothing);
    simpleGaussSmooth(m_pEnhImg, m_pOrgImg);
    dump(After::kGauss);
    ridgeWidthMap(m_pEnhImg, m_pShrinkOrt, m_pShrinkWid, m_pRdgWid);
    dump(After::kRidgeWidth);
    ortEnhance(m_pOrgImg, m_pOrtImg, m_pRdgWid);
    dump(After::kEnhancement);
    return quality;
}

// The ridge widths stay as they are, and the dump below may show them, so they should be measured
// before this call.
void Pipeline::supplyEnhanced(ConstImage enhanced) {
    m_pOrgImg.copyFrom(enhanced);
    dump(After::kEnhancedImageSupplied);
}

void Pipeline::measureRidgeWidth(ConstImage enhanced, ConstImage orientation) {
    sampleCells(orientation, m_pShrinkOrt);
    ridgeWidthMap(enhanced, m_pShrinkOrt, m_pShrinkWid, m_pRdgWid);
}

void Pipeline::binarise() {
    Binarization(m_pOrgImg, m_pRdgWid);
    dump(After::kBinarisation);
}

void Pipeline::refineBinaryPrint() {
    // The new orientation goes to pOrtBin because m_pOrtImg is still needed: its background bits
    // are merged into pOrtBin below.
    orientationFieldWithoutQlt(m_pOrgImg, {m_pShrinkOrt, pOrtBin});
    dump(After::kSecondOrientation);
    ortSmooth(m_pOrgImg, m_pShrinkOrt);
    dump(After::kSecondSmoothing);
    ortMaskAppend(m_pOrtWithMsk, m_pShrinkOrt, MaskTarget::kOrientation);
    dump(After::kCellMask);
    ortMaskAppend(m_pOrtImg, pOrtBin, MaskTarget::kOrientation);
    dump(After::kPixelMask);
    ridgeWidthMap(m_pOrgImg, m_pShrinkOrt, m_pShrinkWid, m_pRdgWid);
    dump(After::kSecondRidgeWidth);
    ortEnhance(m_pOrgImg, pOrtBin, m_pRdgWid);
    dump(After::kSecondEnhancement);
    Binarization(m_pOrgImg, m_pRdgWid);
    dump(After::kSecondBinarisation);
}

void Pipeline::thin() {
    deleteSmallHole(m_pOrgImg);
    dump(After::kHoleFilling);
    // Thinning reduces m_pOrgImg to lines, so the ridges are kept here at full width for
    // recordMinu.
    m_pEnhImg.copyFrom(m_pOrgImg);
    dump(After::kBinaryCopy);
    Skeleton(m_pOrgImg, m_pTmpImg);
    dump(After::kPeeling);
    recodeRidges(m_pOrgImg);
    dump(After::kRecoding);
    imgStd::CImgProc{m_pOrgImg.rows(), m_pOrgImg.cols()}.Hilditch(m_pOrgImg, m_pTmpImg);
    dump(After::kThinning);
}

void Pipeline::supplyOrientation(ConstImage orientation) { m_pOrtImg.copyFrom(orientation); }

void Pipeline::findMinutiae(FtrRecord& record) {
    RawMinuList list;
    recordMinu(m_pOrgImg, m_pEnhImg, m_pMskImg, list);
    dump(After::kRecording);
    // Joined endings are marked as deleted in the list, so this must precede the selection.
    connectBrokenRidge(m_pOrgImg, list);
    dump(After::kConnecting);
    DeleteFalseMinutiea(m_pOrgImg, m_pOrtImg, m_pTmpImg, list, record);
    dump(After::kSelection);
}

}  // namespace tevKNL
