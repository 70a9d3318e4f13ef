// All that the adapter says to the sensor's driver.

#include "adapters/engine_adapter/sensor_control.h"

#include <array>
#include <bit>

#include "adapters/engine_adapter/engine_context.h"
#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/slots.h"

namespace adapter {
namespace {

HRESULT reportOutcome(platform::IoResult outcome) {
    const HRESULT failure = outcome.cancelled() ? WINBIO_E_CANCELED : WINBIO_E_DEVICE_FAILURE;
    const HRESULT result = outcome.ok() ? S_OK : failure;
    log(LogLevel::Trace, "hr:0x%x", result);
    return result;
}

}  // namespace

std::optional<SensorAttributes> querySensor(HANDLE sensor, platform::OverlappedIo& io) {
    std::array<uint8_t, sizeof(SensorAttributes)> reply{};
    const platform::IoResult outcome = io.control(sensor, IOCTL_BIOMETRIC_GET_ATTRIBUTES, {}, reply);
    if (!outcome.ok() || outcome.transferred != reply.size()) return std::nullopt;
    return std::bit_cast<SensorAttributes>(reply);
}

void notifySensor(HANDLE sensor, platform::OverlappedIo& io) {
    if (sensor == INVALID_HANDLE_VALUE) {
        log(LogLevel::Error, "SensorHandle is INVALID_HANDLE_VALUE");
        return;
    }
    const std::array<uint8_t, kVendorInputSize> sampleAccepted{1};
    std::array<uint8_t, kVendorReplySize> reply{};
    reportOutcome(io.control(sensor, kVendorControlCode, sampleAccepted, reply));
}

HRESULT EngineAdapterControlUnit(WINBIO_PIPELINE* pipeline, ULONG controlCode, UCHAR* sendBuffer,
                                 SIZE_T sendBufferSize, UCHAR* receiveBuffer, SIZE_T receiveBufferSize,
                                 SIZE_T* receiveDataSize, ULONG* operationStatus) {
    const CallTrace trace{"entered", "exit"};
    if (anyNull(pipeline, sendBuffer, receiveBuffer, receiveDataSize, operationStatus)) return E_POINTER;
    if (pipeline->SensorHandle == INVALID_HANDLE_VALUE) {
        return fail(WINBIO_E_INVALID_DEVICE_STATE, "SensorHandle is INVALID_HANDLE_VALUE");
    }
    if (controlCode != kVendorControlCode) {
        return fail(WINBIO_E_INVALID_CONTROL_CODE, "WINBIO_E_INVALID_CONTROL_CODE");
    }
    if (sendBufferSize < kVendorInputSize) return fail(E_INVALIDARG, "SendBufferSize is small");
    if (receiveBufferSize < kVendorReplySize) {
        return fail(E_NOT_SUFFICIENT_BUFFER, "ReceiveBufferSize is small");
    }
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr) return WINBIO_E_INVALID_DEVICE_STATE;

    const platform::IoResult outcome =
        context->Overlapped.control(pipeline->SensorHandle, controlCode, {sendBuffer, sendBufferSize},
                                    {receiveBuffer, receiveBufferSize});
    *receiveDataSize = outcome.transferred;
    *operationStatus = outcome.error;
    return reportOutcome(outcome);
}

}  // namespace adapter
