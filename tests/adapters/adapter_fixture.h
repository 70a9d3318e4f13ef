#pragma once

#include <gmock/gmock.h>

#include "adapters/engine_adapter/engine_context.h"
#include "common/crc8.h"
#include "host/biometric_unit.h"
#include "host/engine_library.h"
#include "host/synthetic_finger.h"

namespace adapter {

using common::Bytes;
using host::Answer;
using host::identityOf;

/// Makes the CRC of the record at `offset` hold again.
inline void reseal(Bytes& records, size_t offset, size_t recordSize) {
    records[offset + recordSize - 1] = common::crc8(std::span{records}.subspan(offset, recordSize - 1));
}

/// A freshly loaded library with one attached pipeline.
template <int kWidth, int kHeight>
class AdapterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(unit.attach(), S_OK); }

    static Bytes sample(int finger, int impression) {
        return host::captureSample(host::syntheticPrint(finger, impression, kWidth, kHeight));
    }

    static Bytes blankSample() {
        return host::captureSample({"blank", kWidth, kHeight, 500, Bytes(size_t{kWidth} * kHeight, 255)});
    }

    void touch(int finger, int impression) {
        ASSERT_EQ(unit.acceptSample(sample(finger, impression)).result, S_OK);
    }

    Answer addToEnrolment(int finger, int impression) {
        touch(finger, impression);
        return unit.updateEnrollment();
    }

    /// Opens an enrolment and completes it, from impression 1 on.
    void collect(int finger) {
        ASSERT_EQ(unit.createEnrollment(), S_OK);
        const auto samples = static_cast<int>(unit.sampleHint());
        for (int i = 1; i <= samples; ++i) {
            ASSERT_EQ(addToEnrolment(finger, i).result, i < samples ? WINBIO_I_MORE_DATA : S_OK);
        }
    }

    void enrol(int finger, const char* name, WINBIO_BIOMETRIC_SUBTYPE subFactor = 1, Bytes payload = {}) {
        collect(finger);
        ASSERT_EQ(unit.commitEnrollment(identityOf(name), subFactor, payload), S_OK);
    }

    [[nodiscard]] ENGINE_CONTEXT& context() const { return *engineContext(unit.pipeline); }

    host::EngineLibrary library;
    const WINBIO_ENGINE_INTERFACE& engine = library.slots();
    host::BiometricUnit unit{engine, kWidth, kHeight};
};

using LargeSensor = AdapterTest<300, 360>;
using SmallSensor = AdapterTest<160, 160>;

}  // namespace adapter
