// A pipeline's life from attach to detach, and what the service may ask about the engine.

#include <memory>

#include "adapters/engine_adapter/engine_context.h"
#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/sensor_control.h"
#include "adapters/engine_adapter/slots.h"
#include "primary_engine/common/result_codes.h"

namespace adapter {
namespace {

constexpr GUID kVendorFormat{0xE41B7C9A, 0x52D6, 0x4F0E, {0x9B, 0x83, 0x7A, 0x1C, 0x60, 0xD2, 0xE5, 0xF4}};

/// The bits of the power events that the engine knows.
constexpr ULONG kPowerEvents = 0x1E;

}  // namespace

HRESULT EngineAdapterAttach(WINBIO_PIPELINE* pipeline) {
    const CallTrace trace{"Entered.", "exit."};
    if (pipeline == nullptr) return E_POINTER;
    if (pipeline->SensorHandle == INVALID_HANDLE_VALUE) {
        return fail(WINBIO_E_INVALID_DEVICE_STATE, "sensorContext or Pipeline->SensorHandle is null");
    }
    if (pipeline->EngineContext != nullptr || pipeline->EngineHandle != INVALID_HANDLE_VALUE) {
        return WINBIO_E_INVALID_DEVICE_STATE;
    }

    // The sensor is asked before anything is made for the pipeline, so that even an attach that runs out of
    // memory has seen its size.
    platform::OverlappedIo query;
    if (!query) return E_OUTOFMEMORY;
    const std::optional<SensorAttributes> sensor = querySensor(pipeline->SensorHandle, query);
    if (!sensor) return WINBIO_E_INVALID_DEVICE_STATE;
    noteSensorSize(sensor->ImageWidth, sensor->ImageHeight);

    std::unique_ptr<ENGINE_CONTEXT> context{new ENGINE_CONTEXT};
    if (!context || !context->Overlapped) return E_OUTOFMEMORY;

    primary::AlgContext* algorithm = nullptr;
    if (primary::DevAlgCreate(&algorithm) != primary::kContextCreated) {
        log(LogLevel::Trace, "Algorithm create failed");
        return E_HANDLE;
    }
    context->AlgHandle.reset(algorithm);

    pipeline->EngineContext = context.release();
    return S_OK;
}

HRESULT EngineAdapterDetach(WINBIO_PIPELINE* pipeline) {
    const CallTrace trace{"Entered.", "Done."};
    if (pipeline == nullptr) return E_POINTER;
    const std::unique_ptr<ENGINE_CONTEXT> context{engineContext(*pipeline)};
    pipeline->EngineContext = nullptr;
    if (context) primary::DevAlgDestroy(context->AlgHandle.release());
    return S_OK;
}

HRESULT EngineAdapterClearContext(WINBIO_PIPELINE* pipeline) {
    const CallTrace trace{"Entered", "Exit"};
    if (pipeline == nullptr) return fail(E_POINTER, "Pipeline is null");
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr) {
        log(LogLevel::Error, "context is null");
        return S_OK;
    }

    if (context->FeatureSet) log(LogLevel::Trace, "FeatureSet is not null");
    context->FeatureSet = {};
    _AdapterDestroyEnrollmentTemplate(*context);
    context->MatchThreshold = kMatchThreshold;
    context->LastScore = 0;
    context->LastMatch = false;
    context->Purpose = 0;
    return S_OK;
}

HRESULT EngineAdapterQueryPreferredFormat(WINBIO_PIPELINE* pipeline, WINBIO_REGISTERED_FORMAT* standardFormat,
                                          GUID* vendorFormat) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, standardFormat, vendorFormat)) return fail(E_POINTER, "Invalid parameters.");
    *standardFormat = WINBIO_ANSI_381_FORMAT;
    *vendorFormat = kVendorFormat;
    return S_OK;
}

HRESULT EngineAdapterQueryIndexVectorSize(WINBIO_PIPELINE* pipeline, SIZE_T* indexElementCount) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, indexElementCount)) return fail(E_POINTER, "Invalid parameters.");
    *indexElementCount = 0;
    return S_OK;
}

HRESULT EngineAdapterQuerySampleHint(WINBIO_PIPELINE* pipeline, SIZE_T* sampleHint) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, sampleHint)) return E_POINTER;
    *sampleHint = currentSensorMode().g_nRequiredSamples;
    return S_OK;
}

HRESULT EngineAdapterNotifyPowerChange(WINBIO_PIPELINE* pipeline, ULONG powerEventType) {
    const CallTrace trace{"Entered.", "Done."};
    if (pipeline == nullptr) return fail(E_POINTER, "Invalid pipeline.");
    log(LogLevel::Information, "Current power event type: 0x%lx.", powerEventType);
    const bool known = powerEventType != 0 && (powerEventType & ~kPowerEvents) == 0;
    return known ? S_OK : fail(E_INVALIDARG, "Unsupported power event.");
}

}  // namespace adapter
