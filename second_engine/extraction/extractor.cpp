#include "second_engine/extraction/extractor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "second_engine/extraction/debug/bmp_files.h"
#include "second_engine/extraction/image_crop.h"
#include "second_engine/extraction/pipeline.h"

namespace tevKNL {
namespace {

constexpr uint8_t kWanted = 128;

/// Fills the print and the mask of `images` from a source that may be larger. Returns where in the source
/// they lie.
imgStd::Point takeWindow(imgStd::ConstImage source, const uint8_t* mask, const WorkImages& images) {
    const imgStd::Image print = images.m_pOrgImg;
    const imgStd::Image wanted = images.m_pMskImg;
    const int rows = print.rows();
    const int cols = print.cols();

    imgStd::Point origin;
    if (source.rows() == rows && source.cols() == cols) {
        print.copyFrom(source);
        if (mask) wanted.copyFrom({mask, rows, cols});
    } else if (CImgCrop crop; mask) {
        crop.CropByMask(mask, source.rows(), source.cols(), wanted.data(), rows, cols);
        crop.GetCropOrigin(origin.y, origin.x);
        crop.CropAt(source.data(), source.rows(), source.cols(), origin.y + (rows + 1) / 2,
                    origin.x + (cols + 1) / 2, print.data(), rows, cols);
    } else {
        crop.CropAuto(source.data(), source.rows(), source.cols(), print.data(), rows, cols);
        crop.GetCropOrigin(origin.y, origin.x);
    }

    if (!mask) wanted.fill(kWanted);
    for (uint8_t& pixel : wanted.pixels()) pixel = pixel != 0 ? kWanted : 0;
    return origin;
}

void extractGreyPrint(Pipeline& pipeline, bool shiftRows, FtrRecord& record) {
    if (shiftRows) pipeline.shiftRows();
    record.header.quality = pipeline.enhanceGreyPrint();
    pipeline.binarise();
    pipeline.refineBinaryPrint();
    pipeline.thin();
    pipeline.findMinutiae(record);
}

void extractEnhancedPrint(Pipeline& pipeline, imgStd::ConstImage enhanced, imgStd::ConstImage orientation,
                          FtrRecord& record) {
    pipeline.supplyEnhanced(enhanced);
    pipeline.binarise();
    pipeline.thin();
    pipeline.supplyOrientation(orientation);
    pipeline.findMinutiae(record);
}

}  // namespace

int32_t CTevFtrExtract::Init(const TevExtractArgs& args) {
    for (const uint32_t side : {args.imageWidth, args.imageHeight}) {
        if (side < kMinImageSide || side > kMaxImageSide)
            imgStd::throwEngineError(imgStd::kInvalidParameter, "");
    }
    m_args = args;
    ResetFtrHeader();
    m_imgProc.SetSize(std::min(static_cast<int>(args.imageHeight), kMaxWorkSide),
                      std::min(static_cast<int>(args.imageWidth), kMaxWorkSide));
    return ResetPools();
}

int32_t CTevFtrExtract::ResetPools() {
    m_images.reset();
    m_pools.reset();
    return 0;
}

int32_t CTevFtrExtract::Reset() {
    m_images.reset();
    m_imgProc = {};
    return 0;
}

int32_t CTevFtrExtract::ResetFtrHeader() {
    m_record.Reset();
    FtrHeader& header = m_record.header;
    header.dataType = static_cast<uint8_t>(m_args.dataType);
    header.impressionType = static_cast<uint8_t>(m_args.impressionType);
    header.width = static_cast<uint16_t>(m_args.imageWidth);
    header.height = static_cast<uint16_t>(m_args.imageHeight);
    header.xRes = static_cast<uint16_t>(m_args.xResolution);
    header.yRes = static_cast<uint16_t>(m_args.yResolution);
    return 0;
}

void CTevFtrExtract::GetROIBounds(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right) const {
    const imgStd::RoiRect& roi = m_imgProc.GetROI();
    top = roi.top;
    bottom = roi.bottom;
    left = roi.left;
    right = roi.right;
}

int32_t CTevFtrExtract::SetImage(const uint8_t* image, uint8_t fingerPosition, const uint8_t* mask) {
    m_images.reset();
    if (!image) imgStd::throwEngineError(imgStd::kNoImage, "");
    if (m_imgProc.GetROI().empty()) imgStd::throwEngineError(imgStd::kInvalidParameter, "");
    if (!m_pools) m_pools.emplace(m_imgProc.rows(), m_imgProc.cols());

    WorkImages images{*m_pools};
    const imgStd::ConstImage source{image, static_cast<int>(m_args.imageHeight),
                                    static_cast<int>(m_args.imageWidth)};
    const imgStd::Point origin = takeWindow(source, mask, images);
    m_images = std::move(images);

    ResetFtrHeader();
    m_record.header.fingerPosition = fingerPosition;
    m_record.header.cropX = static_cast<uint16_t>(origin.x);
    m_record.header.cropY = static_cast<uint16_t>(origin.y);
    return 0;
}

int32_t CTevFtrExtract::laplaceSum(uint32_t* sum) const {
    if (!m_images) imgStd::throwEngineError(imgStd::kNoImage, "");
    const imgStd::ConstImage print = m_images->m_pOrgImg;
    *sum = 0;
    for (int y = 1; y < print.rows() - 1; ++y) {
        for (int x = 1; x < print.cols() - 1; ++x) {
            *sum += std::abs(4 * print[y][x] - print[y - 1][x] - print[y + 1][x] - print[y][x - 1] -
                             print[y][x + 1]);
        }
    }
    return 0;
}

int32_t CTevFtrExtract::GetQuality(uint8_t* quality) {
    *quality = ratePrint(takeImages());
    return 0;
}

int32_t CTevFtrExtract::FtrExtract(FtrRecord* record) {
    Pipeline pipeline{takeImages(), kFullPipeline};
    *record = m_record;
    extractGreyPrint(pipeline, true, *record);
    return 0;
}

int32_t CTevFtrExtract::FtrExtractFast(FtrRecord* record, int32_t shiftFlag) {
    Pipeline pipeline{takeImages(), kFastPipeline};
    *record = m_record;
    extractGreyPrint(pipeline, shiftFlag % 2 == 1, *record);
    return 0;
}

int32_t CTevFtrExtract::FtrExtractWithEnh(FtrRecord* record, const uint8_t* enhanced,
                                          const uint8_t* orientation) {
    Pipeline pipeline{takeImages(), kWithEnhPipeline};
    *record = m_record;
    record->header.quality = pipeline.enhanceGreyPrint();
    extractEnhancedPrint(pipeline, suppliedImage(enhanced), suppliedImage(orientation), *record);
    return 0;
}

int32_t CTevFtrExtract::FtrExtractFromEnh(FtrRecord* record, const uint8_t* enhanced,
                                          const uint8_t* orientation) {
    Pipeline pipeline{takeImages(), kFromEnhPipeline};
    *record = m_record;
    pipeline.measureRidgeWidth(suppliedImage(enhanced), suppliedImage(orientation));
    extractEnhancedPrint(pipeline, suppliedImage(enhanced), suppliedImage(orientation), *record);
    return 0;
}

int32_t CTevFtrExtract::loadBmp256x360(uint8_t* const* rows, const char* path) {
    return loadBmpRows(path, 256, 360, RowOrder::kAsStored, rows);
}

int32_t CTevFtrExtract::loadBmp(uint8_t* const* rows, const char* path, int32_t width, int32_t height) {
    return loadBmpRows(path, width, height, RowOrder::kFlipped, rows);
}

WorkImages CTevFtrExtract::takeImages() {
    if (!m_images) imgStd::throwEngineError(imgStd::kNoImage, "");
    return *std::exchange(m_images, std::nullopt);
}

imgStd::ConstImage CTevFtrExtract::suppliedImage(const uint8_t* pixels) const {
    if (!pixels) imgStd::throwEngineError(imgStd::kNoImage, "");
    return {pixels, m_imgProc.rows(), m_imgProc.cols()};
}

}  // namespace tevKNL
