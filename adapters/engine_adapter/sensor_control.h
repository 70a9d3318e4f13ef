#pragma once

#include <optional>

#include "platform/device_io.h"
#include "platform/sensor_protocol.h"

namespace adapter {

/// Nothing when the driver fails, or replies with anything but one SensorAttributes.
std::optional<SensorAttributes> querySensor(HANDLE sensor, platform::OverlappedIo& io);

/// Tells the driver that a sample was accepted. Its answer is only logged.
void notifySensor(HANDLE sensor, platform::OverlappedIo& io);

}  // namespace adapter
