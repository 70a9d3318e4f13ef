#pragma once

#include <string_view>

#include "host/memory_storage.h"
#include "host/sensor.h"
#include "platform/winbio.h"

namespace host {

/// An identity that holds a name of up to 72 bytes.
WINBIO_IDENTITY identityOf(std::string_view name);

/// What a slot answered; members that it has no argument for stay empty.
struct Answer {
    HRESULT result = S_OK;
    WINBIO_REJECT_DETAIL rejectDetail = 0;
    bool found = false;  ///< The finger is the subject's, has been identified, or is a duplicate.
    WINBIO_IDENTITY identity{};
    WINBIO_BIOMETRIC_SUBTYPE subFactor = 0;
    common::ByteSpan payload{};
};

/// One pipeline of the service: a sensor, an engine and a storage. Each method is one call of a slot.
class BiometricUnit {
public:
    BiometricUnit(const WINBIO_ENGINE_INTERFACE& slots, int sensorWidth, int sensorHeight);
    BiometricUnit(const BiometricUnit&) = delete;
    BiometricUnit& operator=(const BiometricUnit&) = delete;
    ~BiometricUnit() { detach(); }

    HRESULT attach() { return engine.Attach(&pipeline); }
    HRESULT detach() { return engine.Detach(&pipeline); }
    HRESULT clearContext() { return engine.ClearContext(&pipeline); }
    size_t sampleHint();

    Answer acceptSample(common::ByteSpan sample, WINBIO_BIR_PURPOSE purpose = WINBIO_PURPOSE_VERIFY);
    Answer verify(WINBIO_IDENTITY subject, WINBIO_BIOMETRIC_SUBTYPE subFactor = WINBIO_SUBTYPE_ANY);
    Answer identify();

    HRESULT createEnrollment() { return engine.CreateEnrollment(&pipeline); }
    Answer updateEnrollment();
    Answer enrollmentStatus();
    Answer checkForDuplicate();
    HRESULT commitEnrollment(WINBIO_IDENTITY subject, WINBIO_BIOMETRIC_SUBTYPE subFactor = 1,
                             common::MutableByteSpan payload = {});
    HRESULT discardEnrollment() { return engine.DiscardEnrollment(&pipeline); }

    const WINBIO_ENGINE_INTERFACE& engine;
    Sensor sensor;
    MemoryStorage storage;
    WINBIO_PIPELINE pipeline{};
};

}  // namespace host
