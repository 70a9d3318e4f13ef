#include "adapters/engine_adapter/sensor_mode.h"

#include <atomic>

namespace adapter {
namespace {

constexpr int32_t kLargestSmallSensor = 192 * 192;

std::atomic<SensorMode> g_sensorMode{kSmallSensorMode};

}  // namespace

SensorMode currentSensorMode() { return g_sensorMode; }

void noteSensorSize(uint32_t width, uint32_t height) {
    if (static_cast<int32_t>(width * height) > kLargestSmallSensor) g_sensorMode = kLargeSensorMode;
}

}  // namespace adapter
