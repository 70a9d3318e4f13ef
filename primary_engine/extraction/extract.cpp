/*
 * Runs the whole extraction for three output formats. Each entry point passes extractAndWrite a
 * lambda that encodes the features; the shared function picks the context, checks the size at 500
 * dpi, resamples to a working copy, extracts, encodes, and puts the processed copy back into the
 * caller's image. The lambda only sets the length, while the return code comes from the
 * extraction.
 */
#include "primary_engine/extraction/extract.h"

#include <new>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "primary_engine/extraction/main_extractor.h"
#include "primary_engine/extraction/resample.h"

namespace primary {
namespace {

constexpr int kWorkingDpi = 500;
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 5000;

bool isExtractSide(int64_t pixels) { return pixels >= kMinExtractSide && pixels <= kMaxExtractSide; }

/// `write(features, context)` stores the result in one of the formats.
template <typename Write>
int32_t extractAndWrite(int32_t width, int32_t height, uint8_t* image, int32_t dpi, const AlgContext* context,
                        Write write) {
    if (context == nullptr) context = contextOrDefault(nullptr);
    if (context == nullptr) return kNoDefaultContext;
    if (dpi < kMinDpi || dpi > kMaxDpi) return kBadResolution;
    // Taken in 64 bits because width * 500 can exceed an int; 600 pixels at 1000 dpi become 300.
    // The limits are tested before the values are narrowed for RowImage.
    const int64_t workingWidth = int64_t{width} * kWorkingDpi / dpi;
    const int64_t workingHeight = int64_t{height} * kWorkingDpi / dpi;
    if (!isExtractSide(workingWidth) || !isExtractSide(workingHeight)) return kBadImageSize;

    try {
        RowImage rows{static_cast<int>(workingWidth), static_cast<int>(workingHeight)};
        resampleFlatToRows(image, width, height, rows);
        FtrSet features;
        const int verdict = extractFtrSet(rows, features, context->extract);
        write(features, *context);
        // Has to follow the extraction, which leaves its result in the rows. The caller's pixels
        // are lost from here on, even if the verdict is bad.
        resampleRowsToFlat(rows, image, width, height);
        // Comes first because an uncertainty of 0 is a valid result here, not a rejection.
        if (context->extract.returnUncertainty) return verdict;
        return verdict != 0 ? kOk : kExtractionFailed;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

}  // namespace

int32_t DevAlgExtractCompact(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* tpl,
                             int32_t* length, const AlgContext* context) {
    return extractAndWrite(width, height, image, dpi, context,
                           [&](const FtrSet& features, const AlgContext& used) {
                               *length = encodeCompactTpl(features, tpl, used);
                           });
}

int32_t DevAlgExtractIso(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* record,
                         int32_t* length, uint8_t fingerPosition, const AlgContext* context) {
    // The record gets the caller's width and height, not those of the 500 dpi copy.
    return extractAndWrite(width, height, image, dpi, context,
                           [&](const FtrSet& features, const AlgContext&) {
                               *length = ftrSetToIsoFmr(features, record, fingerPosition, width, height);
                           });
}

int32_t DevAlgExtractAnsi(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* record,
                          int32_t* length, uint8_t fingerPosition, const AlgContext* context) {
    return extractAndWrite(width, height, image, dpi, context,
                           [&](const FtrSet& features, const AlgContext&) {
                               *length = ftrSetToAnsiFmr(features, record, fingerPosition, width, height);
                           });
}

}  // namespace primary
