#include <bit>

#include "tests/adapters/adapter_fixture.h"

namespace adapter {
namespace {

TEST_F(LargeSensor, TheTableHasEverySlotInItsPlace) {
    EXPECT_EQ(library.entryPoint()(nullptr), E_POINTER);
    EXPECT_EQ(engine.Version.MajorVersion, 2);
    EXPECT_EQ(engine.Size, 360U);
    EXPECT_EQ(engine.AdapterId.Data1, 0x6D2A41F0U);

    // Slot n is word n + 3 of the table.
    const auto words = std::bit_cast<std::array<PipelineSlot, 45>>(engine);
    const auto slot = [&words](int number) { return words[number + 3]; };
    for (int number = 1; number <= 41; ++number) {
        EXPECT_EQ(slot(number) == nullptr, number == 23 || number >= 40) << number;
    }
    for (const int number : {6, 7, 16, 21, 28, 29, 30, 32, 34}) {
        EXPECT_EQ(slot(number)(nullptr), E_NOTIMPL) << number;
    }
    for (const int number : {24, 25, 26, 27, 31, 33, 35, 36, 37, 38, 39}) {
        const bool wouldVouchForAFinger = number == 37 || number == 38;
        EXPECT_EQ(slot(number)(&unit.pipeline), wouldVouchForAFinger ? E_NOTIMPL : S_OK) << number;
        EXPECT_EQ(slot(number)(nullptr), E_POINTER) << number;
    }
}

TEST_F(LargeSensor, QueriesAndPowerEventsAreAnswered) {
    WINBIO_REGISTERED_FORMAT standard{};
    GUID vendor{};
    EXPECT_EQ(engine.QueryPreferredFormat(&unit.pipeline, &standard, &vendor), S_OK);
    EXPECT_EQ(standard, (WINBIO_REGISTERED_FORMAT{0x001B, 0x0401}));
    EXPECT_EQ(vendor.Data1, 0xE41B7C9AU);

    SIZE_T indexSize = SIZE_MAX;
    EXPECT_EQ(engine.QueryIndexVectorSize(&unit.pipeline, &indexSize), S_OK);
    EXPECT_EQ(indexSize, 0U);

    for (const ULONG event : {0x02, 0x1E}) EXPECT_EQ(engine.NotifyPowerChange(&unit.pipeline, event), S_OK);
    for (const ULONG event : {0x00, 0x01, 0x22}) {
        EXPECT_EQ(engine.NotifyPowerChange(&unit.pipeline, event), E_INVALIDARG);
    }
}

TEST_F(LargeSensor, NullPointersAreRefused) {
    WINBIO_PIPELINE* pipeline = &unit.pipeline;
    EXPECT_THAT(
        (std::vector{engine.Attach(nullptr), engine.Detach(nullptr), engine.ClearContext(nullptr),
                     engine.CreateEnrollment(nullptr), engine.DiscardEnrollment(nullptr),
                     engine.NotifyPowerChange(nullptr, 2), engine.QueryPreferredFormat(pipeline, {}, {}),
                     engine.QueryIndexVectorSize(pipeline, {}), engine.QuerySampleHint(pipeline, {}),
                     engine.AcceptSampleData(pipeline, {}, 999, 1, {}), engine.UpdateEnrollment(pipeline, {}),
                     engine.GetEnrollmentStatus(pipeline, {}), engine.CheckForDuplicate(pipeline, {}, {}, {}),
                     engine.CommitEnrollment(pipeline, {}, 1, {}, 0),
                     engine.ExportEngineData(pipeline, WINBIO_DATA_FLAG_RAW, {}, {}),
                     engine.VerifyFeatureSet(pipeline, {}, 1, {}, {}, {}, {}, {}, {}),
                     engine.IdentifyFeatureSet(pipeline, {}, {}, {}, {}, {}, {}, {}),
                     engine.ControlUnit(pipeline, kVendorControlCode, {}, 12, {}, 20, {}, {})}),
        testing::Each(E_POINTER));
}

TEST_F(LargeSensor, ADetachedPipelineIsRefusedWhereAContextIsNeeded) {
    collect(1);
    touch(1, 4);
    ASSERT_EQ(unit.detach(), S_OK);
    EXPECT_EQ(unit.detach(), S_OK);
    EXPECT_EQ(unit.clearContext(), S_OK);

    std::array<UCHAR, 20> buffer{};
    SIZE_T size = 0;
    ULONG status = 0;
    WINBIO_BIR* bir = nullptr;
    EXPECT_THAT((std::vector{unit.acceptSample(sample(1, 1)).result, unit.verify(identityOf("ann")).result,
                             unit.identify().result, unit.createEnrollment(), unit.updateEnrollment().result,
                             unit.enrollmentStatus().result, unit.checkForDuplicate().result,
                             unit.commitEnrollment(identityOf("ann")), unit.discardEnrollment(),
                             engine.ExportEngineData(&unit.pipeline, WINBIO_DATA_FLAG_RAW, &bir, &size),
                             engine.ControlUnit(&unit.pipeline, kVendorControlCode, buffer.data(), 12,
                                                buffer.data(), 20, &size, &status)}),
                testing::Each(WINBIO_E_INVALID_DEVICE_STATE));
}

TEST_F(SmallSensor, AttachNeedsAFreePipelineAndASensorThatAnswersInFull) {
    EXPECT_EQ(unit.attach(), WINBIO_E_INVALID_DEVICE_STATE);
    EXPECT_EQ(unit.sensor.requests, 1U);

    using Spoil = void (*)(host::BiometricUnit&);
    const Spoil spoilers[] = {
        [](auto& other) { other.pipeline.SensorHandle = INVALID_HANDLE_VALUE; },
        [](auto& other) { other.pipeline.EngineHandle = nullptr; },
        [](auto& other) { other.sensor.behaviour = {.error = ERROR_GEN_FAILURE}; },
        [](auto& other) { other.sensor.behaviour = {.pending = true, .error = ERROR_CANCELLED}; },
        [](auto& other) { other.sensor.behaviour = {.missingBytes = 1}; },
    };
    for (const Spoil spoil : spoilers) {
        host::BiometricUnit other{engine, 300, 360};
        spoil(other);
        EXPECT_EQ(other.attach(), WINBIO_E_INVALID_DEVICE_STATE);
        EXPECT_EQ(other.pipeline.EngineContext, nullptr);
        EXPECT_EQ(unit.sampleHint(), 8U);
    }
}

TEST_F(SmallSensor, TheFirstLargeSensorSwitchesTheProcessForGood) {
    const auto hintAfterAttaching = [this](int width, int height) {
        host::BiometricUnit other{engine, width, height};
        other.sensor.behaviour.pending = true;
        EXPECT_EQ(other.attach(), S_OK);
        return unit.sampleHint();
    };
    EXPECT_EQ(hintAfterAttaching(192, 192), 8U);
    EXPECT_EQ(hintAfterAttaching(193, 192), 3U);
    EXPECT_EQ(hintAfterAttaching(96, 96), 3U);
}

class ControlUnit : public LargeSensor {
protected:
    HRESULT send(ULONG code, SIZE_T sendSize, SIZE_T receiveSize) {
        received = SIZE_MAX;
        return engine.ControlUnit(&unit.pipeline, code, input.data(), sendSize, reply.data(), receiveSize,
                                  &received, &status);
    }

    std::array<UCHAR, 12> input{7, 8, 9};
    std::array<UCHAR, 20> reply{};
    SIZE_T received = 0;
    ULONG status = 0;
};

TEST_F(ControlUnit, PassesOnTheDriversAnswerFromAnyThread) {
    const std::pair<DWORD, HRESULT> outcomes[] = {{ERROR_GEN_FAILURE, WINBIO_E_DEVICE_FAILURE},
                                                  {ERROR_CANCELLED, WINBIO_E_CANCELED},
                                                  {ERROR_OPERATION_ABORTED, WINBIO_E_CANCELED},
                                                  {ERROR_SUCCESS, S_OK}};
    for (const bool pending : {false, true}) {
        for (const auto& [error, result] : outcomes) {
            unit.sensor.behaviour = {.pending = pending, .error = error};
            reply = {};
            EXPECT_EQ(send(kVendorControlCode, 12, 20), result);
            EXPECT_EQ(status, error);
            EXPECT_EQ(received, result == S_OK ? 20U : 0U);
        }
        EXPECT_THAT(reply, testing::Each(host::Sensor::kVendorReplyByte));
        EXPECT_EQ(unit.sensor.lastVendorInput, input);
    }
}

TEST_F(ControlUnit, KeepsBadRequestsFromTheDriver) {
    const size_t requests = unit.sensor.requests;
    EXPECT_EQ(send(kVendorControlCode + 4, 12, 20), WINBIO_E_INVALID_CONTROL_CODE);
    EXPECT_EQ(send(kVendorControlCode, 11, 20), E_INVALIDARG);
    EXPECT_EQ(send(kVendorControlCode, 12, 19), static_cast<HRESULT>(0x8007007A));
    unit.pipeline.SensorHandle = INVALID_HANDLE_VALUE;
    EXPECT_EQ(send(kVendorControlCode, 12, 20), WINBIO_E_INVALID_DEVICE_STATE);
    EXPECT_EQ(unit.sensor.requests, requests);
}

}  // namespace
}  // namespace adapter
