#include "second_engine/matching/engine/context.h"

#include <limits>

#include "image_library/logic_error.h"

namespace tevKNL {
namespace {

void require(bool condition) {
    if (!condition) imgStd::throwEngineError(imgStd::kInvalidParameter, " ");
}

void requireWithin(uint32_t value, uint32_t least, uint32_t most) {
    require(value >= least && value <= most);
}

uint32_t storedTranslation(uint32_t translation, uint32_t imageSide) {
    return translation < imageSide ? translation : imageSide - 32;
}

}  // namespace

void defaultExtractArgs(TevExtractArgs* args) { *args = {}; }

void defaultMatchArgs(TevMatchArgs* args) { *args = {}; }

int32_t TevContext::SetArgs(const TevArgs* args) {
    require(args != nullptr);
    SetExtractArgs(&args->extract);
    SetMatchArgs(&args->match);
    return SetEnrollArgs(&args->enroll);
}

int32_t TevContext::SetExtractArgs(const TevExtractArgs* args) {
    requireWithin(args->featureFormat, 0, 7);
    requireWithin(args->featureSize, 2, 4);
    requireWithin(args->dataType, 1, 25);
    requireWithin(args->impressionType, 0, 8);
    requireWithin(args->qualityControl, 0, 2);
    requireWithin(args->imageWidth, CTevFtrExtract::kMinImageSide, CTevFtrExtract::kMaxImageSide);
    requireWithin(args->imageHeight, CTevFtrExtract::kMinImageSide, CTevFtrExtract::kMaxImageSide);
    requireWithin(args->xResolution, 250, 1024);
    requireWithin(args->yResolution, 250, 1024);
    requireWithin(args->maxMinuNum, 3, FtrRecord::kMaxMinutiae);
    requireWithin(args->minMinuNum, 3, FtrRecord::kMaxMinutiae);
    m_args.extract = *args;
    return imgStd::kOk;
}

int32_t TevContext::SetEnrollArgs(const TevEnrollArgs* args) {
    requireWithin(args->sampleNumber, 0, 9);
    requireWithin(args->enrollThreshold, 0, 9);
    m_args.enroll = *args;
    return imgStd::kOk;
}

int32_t TevContext::SetMatchArgs(const TevMatchArgs* args) {
    requireWithin(args->searchType, 0, 4);
    require((args->matchOption & (4 | 8)) != 0);
    requireWithin(args->matchThreshold, 0, 9);
    requireWithin(args->maxRotation, 0, std::numeric_limits<int32_t>::max());
    requireWithin(args->maxXTranslation, 75, 2047);
    requireWithin(args->maxYTranslation, 75, 2047);
    requireWithin(args->matchMaxMinuNum, 3, FtrRecord::kMaxMinutiae);
    requireWithin(args->matchMinMinuNum, 3, FtrRecord::kMaxMinutiae - 1);

    const TevExtractArgs& extract = m_args.extract;
    TevMatchArgs& stored = m_args.match;
    stored = *args;
    stored.maxRotation = static_cast<uint32_t>(uint64_t{stored.maxRotation} * kFullTurn / 360);
    stored.maxXTranslation = storedTranslation(stored.maxXTranslation, extract.imageWidth);
    stored.maxYTranslation = storedTranslation(stored.maxYTranslation, extract.imageHeight);
    stored.matchMaxMinuNum = std::min(stored.matchMaxMinuNum, extract.maxMinuNum);
    stored.matchMinMinuNum = std::min(stored.matchMinMinuNum, extract.minMinuNum);
    return imgStd::kOk;
}

int32_t TevContext::SetDefaults() {
    m_args = {};
    return imgStd::kOk;
}

int32_t TevContext::CreateComponents() {
    replaceExtractor();
    replaceMatcher();
    return imgStd::kOk;
}

int32_t TevContext::Release() {
    m_pExtract.reset();
    m_pMatch.reset();
    return imgStd::kOk;
}

void TevContext::replaceExtractor() {
    auto extractor = std::make_unique<CTevFtrExtract>();
    extractor->Init(m_args.extract);
    m_pExtract = std::move(extractor);
    m_imageSize = {m_args.extract.imageWidth, m_args.extract.imageHeight};
}

void TevContext::replaceMatcher() {
    m_pMatch = std::make_unique<CFtrMatch>();
    m_pMatch->SetParams(&m_args.match);
}

CImgCrop& TevContext::crop() {
    if (!m_pCrop) m_pCrop = std::make_unique<CImgCrop>();
    return *m_pCrop;
}

void deleteTevContext(TevContext* context) { delete context; }

}  // namespace tevKNL
