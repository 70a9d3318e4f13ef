#pragma once

#include <cstddef>
#include <cstdint>

namespace adapter {

/// The two settings that all pipelines of the process share. They change together, at any moment, so a slot
/// takes one copy and works with that throughout.
struct alignas(4) SensorMode {
    uint16_t g_nRequiredSamples;
    uint16_t g_nTplRecordSize;

    /// The bytes of a complete enrolment.
    [[nodiscard]] constexpr size_t templateSize() const {
        return size_t{g_nRequiredSamples} * g_nTplRecordSize;
    }

    bool operator==(const SensorMode&) const = default;
};

constexpr SensorMode kSmallSensorMode{.g_nRequiredSamples = 8, .g_nTplRecordSize = 5120};
constexpr SensorMode kLargeSensorMode{.g_nRequiredSamples = 3, .g_nTplRecordSize = 512};

/// Both settings as they are now, read together.
SensorMode currentSensorMode();

/// The process starts in the small-sensor mode. The first sensor of more pixels than 192 x 192 switches it
/// to the large-sensor mode, for good.
void noteSensorSize(uint32_t width, uint32_t height);

}  // namespace adapter
