#pragma once

#include <array>
#include <thread>

#include "host/print.h"
#include "platform/sensor_protocol.h"
#include "platform/simulated_device.h"

namespace host {

/// Plays the driver of a sensor.
class Sensor : public platform::SimulatedDevice {
public:
    Sensor(int width, int height);

    std::optional<platform::IoResult> control(const platform::DeviceRequest& request) override;

    /// How it answers from now on.
    struct Behaviour {
        bool pending = false;  ///< Later, from another thread.
        DWORD error = ERROR_SUCCESS;
        DWORD missingBytes = 0;  ///< Left off the end of the reply.
    } behaviour;

    /// What it has been asked.
    size_t requests = 0;
    std::array<uint8_t, kVendorInputSize> lastVendorInput{};

    /// Each byte of its reply to the vendor code.
    static constexpr uint8_t kVendorReplyByte = 0x5A;

private:
    platform::IoResult answer(const platform::DeviceRequest& request);

    SensorAttributes m_attributes;
    std::jthread m_lateAnswer;
};

/// The sample that a sensor adapter makes of a touch: a WINBIO_BIR with an ANSI INCITS 381 finger image.
common::Bytes captureSample(const Print& print);

}  // namespace host
