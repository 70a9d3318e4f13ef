#include "primary_engine/extraction/small_image/extract_tagged.h"

#include <algorithm>
#include <new>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/small_image/binary_image.h"
#include "primary_engine/extraction/small_image/coverage.h"
#include "primary_engine/extraction/small_image/finger_area.h"
#include "primary_engine/extraction/small_image/front_stages.h"
#include "primary_engine/extraction/small_image/grey_filters.h"
#include "primary_engine/extraction/small_image/line_smoothing.h"
#include "primary_engine/extraction/small_image/minutia_selection.h"
#include "primary_engine/extraction/small_image/pattern_class.h"
#include "primary_engine/extraction/small_image/ridge_density.h"
#include "primary_engine/extraction/small_image/ridge_following.h"
#include "primary_engine/extraction/small_image/ridge_orientation.h"
#include "primary_engine/extraction/small_image/singular_points.h"

namespace primary {
namespace small_image {
namespace {

/// Leaves in `image` the ridges that were followed.
TaggedFtrSet describeFinger(RowImage& image) {
    TaggedFtrSet record;
    record.magic = TaggedFtrSet::kMagic;
    record.headerLen = TaggedFtrSet::kHeaderLen;
    record.width = static_cast<int16_t>(image.width());
    record.height = static_cast<int16_t>(image.height());

    stretchGrey(image);
    boxMean3(image);
    RowImage field = segmentFingerArea(image);
    BinaryPrint print = binarisePrint(image, field);
    fillSmallWhiteHoles(field, print.binary);
    orientationFromBinary(field, print.binary);

    record.grid = sampleOrtGrid(field);
    SgPointSet points = findSingularPoints(field);
    record.patternClass = classifyPattern(record, points, field);
    record.singular = copySgPoints(points);
    record.ridgeDensity = static_cast<uint8_t>(measureRidgeDensity(print.binary, field, points));

    image = smoothAlongOrientation(print.binary, field);
    LabelMap labels{image};
    MinuCandList candidates = scanRidgeSeeds({image, field, labels});
    removeFalseMinutiae(candidates, points, field);
    record.coverage = static_cast<uint8_t>(measureCoverage(points, field, labels));
    rateMinutiaQuality(candidates, print.coherence);
    record.minu = selectMinutiae(std::move(candidates), field);
    return record;
}

}  // namespace
}  // namespace small_image

int32_t extractTaggedFtrSet(uint8_t* image, int32_t width, int32_t height,
                            std::span<uint8_t, kTaggedTplSize> out) try {
    std::ranges::fill(out, 0);
    RowImage work = RowImage::copyOf(image, width, height);
    if (work.pixels().empty()) return kTooFewFeatures;
    const TaggedFtrSet record = small_image::describeFinger(work);
    std::ranges::copy(work.pixels(), image);
    if (record.minu.size() < 3 && record.singular.size() == 0) return kTooFewFeatures;
    return encodeTaggedTpl(record, out);
} catch (const std::bad_alloc&) {
    return kOutOfMemory;
}

int32_t DevAlgExtractTagged(uint8_t* image, int32_t width, int32_t height, uint8_t* out) {
    if (image == nullptr || out == nullptr) return kNullArgument;
    if (std::min(width, height) < 0 || std::max(width, height) > kMaxSmallImageSide) return kImageTooLarge;
    return extractTaggedFtrSet(image, width, height, std::span<uint8_t, kTaggedTplSize>{out, kTaggedTplSize});
}

int32_t DevAlgExtractTagged2(uint8_t* image, int32_t width, int32_t height, uint8_t* out) {
    return DevAlgExtractTagged(image, width, height, out);
}

int32_t DevAlgExtractTagged3(uint8_t* image, int32_t width, int32_t height, uint8_t* out) {
    return DevAlgExtractTagged(image, width, height, out);
}

}  // namespace primary
