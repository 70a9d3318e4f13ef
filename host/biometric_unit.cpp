#include "host/biometric_unit.h"

#include <algorithm>

namespace host {
namespace {

/// Receives a pointer and a size from a slot.
struct Blob {
    UCHAR* data = nullptr;
    SIZE_T size = 0;
};

}  // namespace

WINBIO_IDENTITY identityOf(std::string_view name) {
    WINBIO_IDENTITY identity{.Type = 3, .Value = {}};  // The type of a user account.
    std::ranges::copy(name.substr(0, identity.Value.size()), identity.Value.begin());
    return identity;
}

BiometricUnit::BiometricUnit(const WINBIO_ENGINE_INTERFACE& slots, int sensorWidth, int sensorHeight)
    : engine{slots}, sensor{sensorWidth, sensorHeight} {
    pipeline.SensorHandle = sensor.handle();
    pipeline.EngineHandle = INVALID_HANDLE_VALUE;
    pipeline.StorageHandle = INVALID_HANDLE_VALUE;
    pipeline.EngineInterface = &engine;
    pipeline.StorageInterface = &MemoryStorage::kInterface;
    pipeline.StorageContext = &storage;
}

size_t BiometricUnit::sampleHint() {
    SIZE_T hint = 0;
    engine.QuerySampleHint(&pipeline, &hint);
    return hint;
}

Answer BiometricUnit::acceptSample(common::ByteSpan sample, WINBIO_BIR_PURPOSE purpose) {
    Answer answer;
    auto* bir = reinterpret_cast<WINBIO_BIR*>(const_cast<uint8_t*>(sample.data()));
    answer.result = engine.AcceptSampleData(&pipeline, bir, sample.size(), purpose, &answer.rejectDetail);
    return answer;
}

Answer BiometricUnit::verify(WINBIO_IDENTITY subject, WINBIO_BIOMETRIC_SUBTYPE subFactor) {
    Answer answer;
    BOOLEAN match = FALSE;
    Blob payload;
    Blob hash;
    answer.result = engine.VerifyFeatureSet(&pipeline, &subject, subFactor, &match, &payload.data,
                                            &payload.size, &hash.data, &hash.size, &answer.rejectDetail);
    answer.found = match != FALSE;
    answer.payload = {payload.data, payload.size};
    return answer;
}

Answer BiometricUnit::identify() {
    Answer answer;
    Blob payload;
    Blob hash;
    answer.result = engine.IdentifyFeatureSet(&pipeline, &answer.identity, &answer.subFactor, &payload.data,
                                              &payload.size, &hash.data, &hash.size, &answer.rejectDetail);
    answer.found = SUCCEEDED(answer.result);
    answer.payload = {payload.data, payload.size};
    return answer;
}

Answer BiometricUnit::updateEnrollment() {
    Answer answer;
    answer.result = engine.UpdateEnrollment(&pipeline, &answer.rejectDetail);
    return answer;
}

Answer BiometricUnit::enrollmentStatus() {
    Answer answer;
    answer.result = engine.GetEnrollmentStatus(&pipeline, &answer.rejectDetail);
    return answer;
}

Answer BiometricUnit::checkForDuplicate() {
    Answer answer;
    BOOLEAN duplicate = FALSE;
    answer.result = engine.CheckForDuplicate(&pipeline, &answer.identity, &answer.subFactor, &duplicate);
    answer.found = duplicate != FALSE;
    return answer;
}

HRESULT BiometricUnit::commitEnrollment(WINBIO_IDENTITY subject, WINBIO_BIOMETRIC_SUBTYPE subFactor,
                                        common::MutableByteSpan payload) {
    return engine.CommitEnrollment(&pipeline, &subject, subFactor, payload.data(), payload.size());
}

}  // namespace host
