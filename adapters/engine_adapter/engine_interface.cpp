#include "adapters/engine_adapter/engine_interface.h"

#include <new>

#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/slots.h"

namespace adapter {
namespace {

HRESULT notImplemented(const char* slot = __builtin_FUNCTION()) {
    const CallTrace trace{{"Entered.", slot}, {"Done.", slot}};
    return E_NOTIMPL;
}

HRESULT answer(const WINBIO_PIPELINE* pipeline, HRESULT result, const char* slot = __builtin_FUNCTION()) {
    const CallTrace trace{{"Entered.", slot}, {"Done.", slot}};
    return pipeline != nullptr ? result : fail(E_POINTER, {"Invalid pipeline.", slot});
}

// What this engine does not offer.
HRESULT EngineAdapterQueryHashAlgorithms(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterSetHashAlgorithm(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterGetEnrollmentHash(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterControlUnitPrivileged(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterQueryExtendedInfo(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterIdentifyAll(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterSetEnrollmentSelector(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterQueryExtendedEnrollmentStatus(WINBIO_PIPELINE*) { return notImplemented(); }
HRESULT EngineAdapterSelectCalibrationFormat(WINBIO_PIPELINE*) { return notImplemented(); }

// S_OK from these would claim that a key was made, or that a finger was recognised.
HRESULT EngineAdapterCreateKey(WINBIO_PIPELINE* pipeline) { return answer(pipeline, E_NOTIMPL); }
HRESULT EngineAdapterIdentifyFeatureSetSecure(WINBIO_PIPELINE* pipeline) {
    return answer(pipeline, E_NOTIMPL);
}

// What asks nothing of this engine.
HRESULT EngineAdapterPipelineInit(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterPipelineCleanup(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterActivate(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterDeactivate(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterSetEnrollmentParameters(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterRefreshCache(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterQueryCalibrationData(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterSetAccountPolicy(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }
HRESULT EngineAdapterAcceptPrivateSensorTypeInfo(WINBIO_PIPELINE* pipeline) { return answer(pipeline, S_OK); }

/// The slots and the engine report failures by their codes. Should anything throw all the same, one call
/// fails and the service lives on.
template <auto slot, typename... Args>
HRESULT guarded(Args... args) noexcept {
    try {
        return slot(args...);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace

constinit const WINBIO_ENGINE_INTERFACE kEngineInterface{
    .Version = {.MajorVersion = 2, .MinorVersion = 0},
    .Type = WINBIO_ADAPTER_TYPE_ENGINE,
    .Size = sizeof(WINBIO_ENGINE_INTERFACE),
    .AdapterId = {0x6D2A41F0, 0x9C3B, 0x4E57, {0xA1, 0xD8, 0x0B, 0x7E, 0x5C, 0x24, 0xF9, 0x13}},
    .Attach = guarded<EngineAdapterAttach>,
    .Detach = guarded<EngineAdapterDetach>,
    .ClearContext = guarded<EngineAdapterClearContext>,
    .QueryPreferredFormat = guarded<EngineAdapterQueryPreferredFormat>,
    .QueryIndexVectorSize = guarded<EngineAdapterQueryIndexVectorSize>,
    .QueryHashAlgorithms = guarded<EngineAdapterQueryHashAlgorithms>,
    .SetHashAlgorithm = guarded<EngineAdapterSetHashAlgorithm>,
    .QuerySampleHint = guarded<EngineAdapterQuerySampleHint>,
    .AcceptSampleData = guarded<EngineAdapterAcceptSampleData>,
    .ExportEngineData = guarded<EngineAdapterExportEngineData>,
    .VerifyFeatureSet = guarded<EngineAdapterVerifyFeatureSet>,
    .IdentifyFeatureSet = guarded<EngineAdapterIdentifyFeatureSet>,
    .CreateEnrollment = guarded<EngineAdapterCreateEnrollment>,
    .UpdateEnrollment = guarded<EngineAdapterUpdateEnrollment>,
    .GetEnrollmentStatus = guarded<EngineAdapterGetEnrollmentStatus>,
    .GetEnrollmentHash = guarded<EngineAdapterGetEnrollmentHash>,
    .CheckForDuplicate = guarded<EngineAdapterCheckForDuplicate>,
    .CommitEnrollment = guarded<EngineAdapterCommitEnrollment>,
    .DiscardEnrollment = guarded<EngineAdapterDiscardEnrollment>,
    .ControlUnit = guarded<EngineAdapterControlUnit>,
    .ControlUnitPrivileged = guarded<EngineAdapterControlUnitPrivileged>,
    .NotifyPowerChange = guarded<EngineAdapterNotifyPowerChange>,
    .Reserved_1 = nullptr,
    .PipelineInit = guarded<EngineAdapterPipelineInit>,
    .PipelineCleanup = guarded<EngineAdapterPipelineCleanup>,
    .Activate = guarded<EngineAdapterActivate>,
    .Deactivate = guarded<EngineAdapterDeactivate>,
    .QueryExtendedInfo = guarded<EngineAdapterQueryExtendedInfo>,
    .IdentifyAll = guarded<EngineAdapterIdentifyAll>,
    .SetEnrollmentSelector = guarded<EngineAdapterSetEnrollmentSelector>,
    .SetEnrollmentParameters = guarded<EngineAdapterSetEnrollmentParameters>,
    .QueryExtendedEnrollmentStatus = guarded<EngineAdapterQueryExtendedEnrollmentStatus>,
    .RefreshCache = guarded<EngineAdapterRefreshCache>,
    .SelectCalibrationFormat = guarded<EngineAdapterSelectCalibrationFormat>,
    .QueryCalibrationData = guarded<EngineAdapterQueryCalibrationData>,
    .SetAccountPolicy = guarded<EngineAdapterSetAccountPolicy>,
    .CreateKey = guarded<EngineAdapterCreateKey>,
    .IdentifyFeatureSetSecure = guarded<EngineAdapterIdentifyFeatureSetSecure>,
    .AcceptPrivateSensorTypeInfo = guarded<EngineAdapterAcceptPrivateSensorTypeInfo>,
    .LaterSlots = {},
};

}  // namespace adapter
