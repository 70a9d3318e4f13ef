// Who is this finger? Verification, identification and the search for a duplicate.

#include "adapters/engine_adapter/comparison.h"
#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/slots.h"
#include "adapters/engine_adapter/storage.h"

namespace adapter {
namespace {

using common::ByteSpan;

/// The storage's word for an empty result, which a search that finds nothing uses too.
constexpr HRESULT kNothingFound = WINBIO_E_DATABASE_NO_RESULTS;

ByteSpan templateOf(const WINBIO_STORAGE_RECORD& record) {
    return {record.TemplateBlob, record.TemplateBlobSize};
}

/// What a search logs when one of its storage calls fails.
struct SearchTexts {
    LogText query;
    LogText count;
    LogText first;
    LogText current;
    LogText next;
};

/// Hands `compare` each stored template for as long as it answers WINBIO_E_NO_MATCH. Returns its first other
/// answer, with `record` at that template; kNothingFound after the last; or the storage's failure.
template <typename Compare>
HRESULT searchStorage(WINBIO_PIPELINE* pipeline, const SearchTexts& texts, WINBIO_STORAGE_RECORD& record,
                      Compare compare) {
    SIZE_T count = 0;
    if (const HRESULT hr = WbioStorageQueryByContent(pipeline); FAILED(hr)) return fail(hr, texts.query);
    if (const HRESULT hr = WbioStorageGetRecordCount(pipeline, count); FAILED(hr))
        return fail(hr, texts.count);
    if (const HRESULT hr = WbioStorageFirstRecord(pipeline); FAILED(hr)) return fail(hr, texts.first);
    log(LogLevel::Trace, "recordCount: %d", static_cast<int>(count));

    for (SIZE_T seen = 0; seen < count; ++seen) {
        HRESULT result = WbioStorageGetCurrentRecord(pipeline, record);
        if (FAILED(result)) return fail(result, texts.current);

        result = compare(templateOf(record));
        if (result != WINBIO_E_NO_MATCH) return result;

        result = WbioStorageNextRecord(pipeline);
        if (result == WINBIO_E_DATABASE_NO_MORE_RECORDS) break;
        if (FAILED(result)) return fail(result, texts.next);
    }
    return kNothingFound;
}

HRESULT fetchSubjectsFirstRecord(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY& identity,
                                 WINBIO_BIOMETRIC_SUBTYPE subFactor, WINBIO_STORAGE_RECORD& record) {
    HRESULT result = WbioStorageQueryBySubject(pipeline, identity, subFactor);
    if (FAILED(result)) return fail(result, "Exit point 3");
    result = WbioStorageFirstRecord(pipeline);
    if (FAILED(result)) return fail(result, "Exit point 4");
    result = WbioStorageGetCurrentRecord(pipeline, record);
    return FAILED(result) ? fail(result, "Exit point 5") : result;
}

/// Whether the finger being enrolled matches `stored`. A damaged template is nobody's duplicate.
HRESULT compareWithEnrollment(ENGINE_CONTEXT& context, SensorMode mode, ByteSpan stored) {
    // The service asks after the last update, which has moved the feature set into the enrolment.
    const ByteSpan samples =
        context.hasFeatureSet(mode) ? context.FeatureSet.bytes() : context.Enrollment.records();
    for (size_t offset = 0; offset < samples.size(); offset += mode.g_nTplRecordSize) {
        WINBIO_REJECT_DETAIL ignored = 0;
        const HRESULT result = _AdapterCompareTemplateToCurrentFeatureSet(
            context, mode, samples.subspan(offset, mode.g_nTplRecordSize), stored, ignored);
        if (result == S_OK || result == E_OUTOFMEMORY) return result;
    }
    return WINBIO_E_NO_MATCH;
}

template <typename... Outputs>
void clear(Outputs*... outputs) {
    ((*outputs = {}), ...);
}

}  // namespace

HRESULT EngineAdapterVerifyFeatureSet(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                      WINBIO_BIOMETRIC_SUBTYPE subFactor, BOOLEAN* match, UCHAR** payloadBlob,
                                      SIZE_T* payloadBlobSize, UCHAR** hashValue, SIZE_T* hashSize,
                                      WINBIO_REJECT_DETAIL* rejectDetail) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, identity, match, payloadBlob, payloadBlobSize, hashValue, hashSize, rejectDetail)) {
        return fail(E_POINTER, "pointer arguments are NULL");
    }
    clear(match, payloadBlob, payloadBlobSize, hashValue, hashSize, rejectDetail);
    const SensorMode mode = currentSensorMode();
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr) return WINBIO_E_INVALID_DEVICE_STATE;
    if (context->Enrollment.InProgress) return fail(WINBIO_E_ENROLLMENT_IN_PROGRESS, "Exit point 1");
    if (!context->hasFeatureSet(mode)) return fail(WINBIO_E_BAD_CAPTURE, "Exit point 2");

    WINBIO_STORAGE_RECORD record{};
    HRESULT result = fetchSubjectsFirstRecord(pipeline, *identity, subFactor, record);
    if (FAILED(result)) return result == kNothingFound ? WINBIO_E_NO_MATCH : result;

    result = _AdapterCompareTemplateToCurrentFeatureSet(*context, mode, context->FeatureSet.bytes(),
                                                        templateOf(record), *rejectDetail);
    if (result != S_OK) return fail(result, "Exit point 6");

    *match = TRUE;
    *payloadBlob = record.PayloadBlob;
    *payloadBlobSize = record.PayloadBlobSize;
    return S_OK;
}

HRESULT EngineAdapterIdentifyFeatureSet(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                        WINBIO_BIOMETRIC_SUBTYPE* subFactor, UCHAR** payloadBlob,
                                        SIZE_T* payloadBlobSize, UCHAR** hashValue, SIZE_T* hashSize,
                                        WINBIO_REJECT_DETAIL* rejectDetail) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, identity, subFactor, payloadBlob, payloadBlobSize, hashValue, hashSize,
                rejectDetail)) {
        return fail(E_POINTER, "pointer arguments are NULL");
    }
    clear(identity, subFactor, payloadBlob, payloadBlobSize, hashValue, hashSize, rejectDetail);
    const SensorMode mode = currentSensorMode();
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr) return WINBIO_E_INVALID_DEVICE_STATE;
    if (context->Enrollment.InProgress) return fail(WINBIO_E_ENROLLMENT_IN_PROGRESS, "Enroll is in progress");
    if (!context->hasFeatureSet(mode)) return fail(WINBIO_E_BAD_CAPTURE, "FeatureSet is invalid");

    const SearchTexts texts{.query = "WbioStorageQueryByContent failed",
                            .count = "WbioStorageGetRecordCount failed",
                            .first = "WbioStorageFirstRecord failed",
                            .current = "WbioStorageGetCurrentRecord failed",
                            .next = "Exit point 2"};
    WINBIO_STORAGE_RECORD record{};
    const HRESULT result = searchStorage(pipeline, texts, record, [&](ByteSpan stored) {
        const HRESULT compared = _AdapterCompareTemplateToCurrentFeatureSet(
            *context, mode, context->FeatureSet.bytes(), stored, *rejectDetail);
        return compared == S_OK || compared == WINBIO_E_NO_MATCH ? compared : fail(compared, "Exit point 1");
    });
    if (result != S_OK) return result == kNothingFound ? WINBIO_E_UNKNOWN_ID : result;

    log(LogLevel::Trace, "Identity match");
    *identity = *record.Identity;
    *subFactor = record.SubFactor;
    *payloadBlob = record.PayloadBlob;
    *payloadBlobSize = record.PayloadBlobSize;
    return S_OK;
}

HRESULT EngineAdapterCheckForDuplicate(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                       WINBIO_BIOMETRIC_SUBTYPE* subFactor, BOOLEAN* duplicate) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, identity, subFactor, duplicate)) return fail(E_POINTER, "Exit point 1");
    const SensorMode mode = currentSensorMode();
    ENGINE_CONTEXT* context = enrollingContext(*pipeline, mode);
    if (context == nullptr) return fail(WINBIO_E_INVALID_DEVICE_STATE, "Exit point 2");
    clear(identity, subFactor, duplicate);

    const SearchTexts texts{.query = "Exit point 3",
                            .count = "Exit point 4",
                            .first = "Exit point 5",
                            .current = "Exit point 6",
                            .next = "Exit point 7"};
    WINBIO_STORAGE_RECORD record{};
    const HRESULT result = searchStorage(pipeline, texts, record, [&](ByteSpan stored) {
        return compareWithEnrollment(*context, mode, stored);
    });
    if (result != S_OK) return result == kNothingFound ? S_OK : result;

    *identity = *record.Identity;
    *subFactor = record.SubFactor;
    *duplicate = TRUE;
    return S_OK;
}

}  // namespace adapter
