// Collects the samples of one finger and hands them to the storage adapter.

#include <algorithm>
#include <utility>

#include "adapters/engine_adapter/comparison.h"
#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/slots.h"
#include "adapters/engine_adapter/storage.h"

namespace adapter {
namespace {

bool isComplete(const EnrollmentState& enrollment, SensorMode mode) {
    return enrollment.SampleCount >= mode.g_nRequiredSamples;
}

HRESULT _AdapterCreateEnrollmentTemplate(ENGINE_CONTEXT& context, SensorMode mode) {
    platform::HeapBlock buffer{mode.templateSize()};
    if (!buffer) return E_OUTOFMEMORY;
    context.Enrollment = {.InProgress = true, .Template = std::move(buffer)};
    return S_OK;
}

/// S_OK when the candidate matches every sample so far; WINBIO_E_BAD_CAPTURE when it misses one.
/// E_OUTOFMEMORY when a comparison could not run: that is no reason to ask for another finger.
HRESULT matchEverySample(ENGINE_CONTEXT& context, TplRecord candidate, SensorMode mode) {
    const common::ByteSpan samples = context.Enrollment.records();
    for (size_t offset = 0; offset < samples.size(); offset += mode.g_nTplRecordSize) {
        const TplRecord sample{samples.subspan(offset, mode.g_nTplRecordSize)};
        const int score = scoreRecords(context, sample, candidate);
        log(LogLevel::Trace, "_AdapterMergeFeatureSetWithEnrollment DevAlgVerify score: %d", score);
        if (couldNotRun(score)) return E_OUTOFMEMORY;
        if (score < context.MatchThreshold) return WINBIO_E_BAD_CAPTURE;
    }
    return S_OK;
}

HRESULT _AdapterMergeFeatureSetWithEnrollment(ENGINE_CONTEXT& context, SensorMode mode,
                                              WINBIO_REJECT_DETAIL& rejectDetail) {
    rejectDetail = 0;
    EnrollmentState& enrollment = context.Enrollment;
    const TplRecord candidate{context.FeatureSet.bytes()};
    if (!candidate.isIntact() || enrollment.TemplateSize >= mode.templateSize()) {
        return WINBIO_E_INVALID_DEVICE_STATE;
    }

    // Two touches of a small sensor need not overlap at all, so only a large one can tell fingers apart here.
    if (mode == kLargeSensorMode) {
        const HRESULT match = matchEverySample(context, candidate, mode);
        if (match == WINBIO_E_BAD_CAPTURE) {
            rejectDetail = context.RejectDetail = WINBIO_FP_POOR_QUALITY;
            return fail(match, "DevAlgVerify failed, enroll diffrent finger");
        }
        if (FAILED(match)) return match;
    }

    std::ranges::copy(context.FeatureSet.bytes(),
                      enrollment.Template.bytes().data() + enrollment.TemplateSize);
    enrollment.TemplateSize += context.FeatureSetSize();
    return S_OK;
}

HRESULT _AdapterCheckEnrollmentStatus(const ENGINE_CONTEXT& context, SensorMode mode,
                                      WINBIO_REJECT_DETAIL& rejectDetail) {
    rejectDetail = context.RejectDetail;
    if (rejectDetail != 0) return fail(WINBIO_E_BAD_CAPTURE, "Current capture is error.");
    if (isComplete(context.Enrollment, mode)) return S_OK;
    log(LogLevel::Warning, "More sample data requeried for enrollment.");
    return WINBIO_I_MORE_DATA;
}

/// The samples, end to end, are the template; there only have to be enough of them.
HRESULT _AdapterGenerateTemplate(const EnrollmentState& enrollment, SensorMode mode) {
    if (isComplete(enrollment, mode)) return S_OK;
    return fail(WINBIO_E_INVALID_DEVICE_STATE, "Enroll count < NUMBER_OF_SAMPLES_REQUIRED_FOR_ENROLLMENT");
}

}  // namespace

HRESULT EngineAdapterCreateEnrollment(WINBIO_PIPELINE* pipeline) {
    const CallTrace trace{"Entered.", "Done."};
    if (pipeline == nullptr) return E_POINTER;
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr) return WINBIO_E_INVALID_DEVICE_STATE;

    const SensorMode mode = currentSensorMode();
    if (!context->Enrollment.InProgress) return _AdapterCreateEnrollmentTemplate(*context, mode);
    return context->Enrollment.isOpenIn(mode) ? S_OK : WINBIO_E_INVALID_DEVICE_STATE;
}

HRESULT EngineAdapterUpdateEnrollment(WINBIO_PIPELINE* pipeline, WINBIO_REJECT_DETAIL* rejectDetail) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, rejectDetail)) return E_POINTER;
    const SensorMode mode = currentSensorMode();
    ENGINE_CONTEXT* context = enrollingContext(*pipeline, mode);
    if (context == nullptr || !context->hasFeatureSet(mode)) {
        return fail(WINBIO_E_INVALID_DEVICE_STATE, "Exit point 2");
    }

    context->RejectDetail = 0;
    const HRESULT result = _AdapterMergeFeatureSetWithEnrollment(*context, mode, *rejectDetail);
    if (FAILED(result)) return result;

    ++context->Enrollment.SampleCount;
    context->FeatureSet = {};
    return isComplete(context->Enrollment, mode) ? S_OK : WINBIO_I_MORE_DATA;
}

HRESULT EngineAdapterGetEnrollmentStatus(WINBIO_PIPELINE* pipeline, WINBIO_REJECT_DETAIL* rejectDetail) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, rejectDetail)) return E_POINTER;
    const SensorMode mode = currentSensorMode();
    const ENGINE_CONTEXT* context = enrollingContext(*pipeline, mode);
    if (context == nullptr) return WINBIO_E_INVALID_DEVICE_STATE;
    return _AdapterCheckEnrollmentStatus(*context, mode, *rejectDetail);
}

HRESULT EngineAdapterCommitEnrollment(WINBIO_PIPELINE* pipeline, WINBIO_IDENTITY* identity,
                                      WINBIO_BIOMETRIC_SUBTYPE subFactor, UCHAR* payloadBlob,
                                      SIZE_T payloadBlobSize) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, identity)) return fail(E_POINTER, "Exit point 1");
    if (payloadBlob != nullptr && payloadBlobSize == 0) return fail(E_INVALIDARG, "Exit point 2");
    if (payloadBlob == nullptr && payloadBlobSize != 0) return fail(E_INVALIDARG, "Exit point 3");
    const SensorMode mode = currentSensorMode();
    ENGINE_CONTEXT* context = enrollingContext(*pipeline, mode);
    if (context == nullptr) return fail(WINBIO_E_INVALID_DEVICE_STATE, "Exit point 4");

    HRESULT result = _AdapterGenerateTemplate(context->Enrollment, mode);
    if (FAILED(result)) return fail(result, "Exit point 5");

    log(LogLevel::Trace, "Commit ID type: %d", identity->Type);
    const common::MutableByteSpan samples = context->Enrollment.records();
    WINBIO_STORAGE_RECORD record{.Identity = identity,
                                 .SubFactor = subFactor,
                                 .IndexVector = nullptr,
                                 .IndexElementCount = 0,
                                 .TemplateBlob = samples.data(),
                                 .TemplateBlobSize = samples.size(),
                                 .PayloadBlob = payloadBlob,
                                 .PayloadBlobSize = payloadBlobSize};
    result = WbioStorageAddRecord(pipeline, record);
    if (FAILED(result)) return fail(result, "Exit point 6");

    _AdapterDestroyEnrollmentTemplate(*context);
    return result;
}

HRESULT EngineAdapterDiscardEnrollment(WINBIO_PIPELINE* pipeline) {
    const CallTrace trace{"Entered.", "Done."};
    if (pipeline == nullptr) return E_POINTER;
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr || !context->Enrollment.InProgress) return WINBIO_E_INVALID_DEVICE_STATE;
    _AdapterDestroyEnrollmentTemplate(*context);
    return S_OK;
}

}  // namespace adapter
