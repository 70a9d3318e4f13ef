#include "tests/adapters/adapter_fixture.h"

namespace adapter {
namespace {

using Enrolling = LargeSensor;

constexpr HRESULT kWrongState = WINBIO_E_INVALID_DEVICE_STATE;

TEST_F(Enrolling, TakesThreeSamplesOfOneFinger) {
    touch(1, 1);
    EXPECT_EQ(unit.updateEnrollment().result, kWrongState);
    EXPECT_EQ(unit.enrollmentStatus().result, kWrongState);
    EXPECT_EQ(unit.discardEnrollment(), kWrongState);

    ASSERT_EQ(unit.createEnrollment(), S_OK);
    const Answer nobodyYet = unit.checkForDuplicate();
    EXPECT_EQ(nobodyYet.result, S_OK);
    EXPECT_FALSE(nobodyYet.found);
    EXPECT_EQ(unit.updateEnrollment().result, WINBIO_I_MORE_DATA);
    EXPECT_EQ(unit.updateEnrollment().result, kWrongState) << "one touch counted twice";

    const Answer stranger = addToEnrolment(2, 1);
    for (const Answer& answer : {stranger, unit.enrollmentStatus()}) {
        EXPECT_EQ(answer.result, WINBIO_E_BAD_CAPTURE);
        EXPECT_EQ(answer.rejectDetail, 7U);
    }
    EXPECT_EQ(unit.verify(identityOf("ann")).result, WINBIO_E_ENROLLMENT_IN_PROGRESS);
    EXPECT_EQ(unit.identify().result, WINBIO_E_ENROLLMENT_IN_PROGRESS);

    EXPECT_EQ(addToEnrolment(1, 2).result, WINBIO_I_MORE_DATA);
    EXPECT_EQ(unit.enrollmentStatus().result, WINBIO_I_MORE_DATA);
    EXPECT_EQ(unit.commitEnrollment(identityOf("ann")), kWrongState);
    EXPECT_EQ(unit.createEnrollment(), S_OK);
    EXPECT_EQ(addToEnrolment(1, 3).result, S_OK);
    EXPECT_EQ(unit.enrollmentStatus().result, S_OK);
    EXPECT_EQ(addToEnrolment(1, 4).result, kWrongState);

    ASSERT_EQ(unit.commitEnrollment(identityOf("ann")), S_OK);
    EXPECT_EQ(unit.storage.records.at(0).templateBlob.size(), 1536U);
    EXPECT_EQ(unit.enrollmentStatus().result, kWrongState);
}

TEST_F(Enrolling, EndsWithADiscardOrAClearedContext) {
    for (const PipelineSlot end : {engine.DiscardEnrollment, engine.ClearContext}) {
        collect(1);
        EXPECT_EQ(end(&unit.pipeline), S_OK);
        EXPECT_EQ(unit.commitEnrollment(identityOf("ann")), kWrongState);
    }
    ASSERT_EQ(unit.createEnrollment(), S_OK);
    addToEnrolment(1, 1);
    ASSERT_EQ(addToEnrolment(2, 1).rejectDetail, 7U);
    EXPECT_EQ(unit.clearContext(), S_OK);
    EXPECT_EQ(context().RejectDetail, 7U) << "a cleared context keeps why the last update failed";
    enrol(1, "ann");
    touch(1, 4);
    EXPECT_EQ(unit.clearContext(), S_OK);
    EXPECT_EQ(unit.identify().result, WINBIO_E_BAD_CAPTURE);
}

TEST_F(Enrolling, SurvivesAFailedCommit) {
    collect(1);
    WINBIO_IDENTITY ann = identityOf("ann");
    UCHAR payload = 0;
    EXPECT_EQ(engine.CommitEnrollment(&unit.pipeline, &ann, 1, &payload, 0), E_INVALIDARG);
    EXPECT_EQ(engine.CommitEnrollment(&unit.pipeline, &ann, 1, nullptr, 1), E_INVALIDARG);

    const WINBIO_STORAGE_INTERFACE noSlots{};
    unit.pipeline.StorageInterface = nullptr;
    EXPECT_EQ(unit.commitEnrollment(ann), E_POINTER);
    unit.pipeline.StorageInterface = &noSlots;
    EXPECT_EQ(unit.commitEnrollment(ann), E_NOTIMPL);
    unit.pipeline.StorageInterface = &host::MemoryStorage::kInterface;
    unit.storage.plannedFailure = {0, E_FAIL};
    EXPECT_EQ(unit.commitEnrollment(ann), E_FAIL);

    EXPECT_EQ(unit.commitEnrollment(ann), S_OK);
    touch(1, 4);
    EXPECT_TRUE(unit.verify(ann).found);
}

TEST_F(Enrolling, ExportsItsSamplesSoFar) {
    WINBIO_BIR* bir = nullptr;
    SIZE_T size = 0;
    const auto exportWith = [&](UCHAR flags) {
        return engine.ExportEngineData(&unit.pipeline, flags, &bir, &size);
    };
    ASSERT_EQ(unit.createEnrollment(), S_OK);
    touch(1, 1);
    EXPECT_EQ(exportWith(0x20), kWrongState);
    unit.updateEnrollment();
    unit.acceptSample(sample(1, 2), WINBIO_PURPOSE_ENROLL);
    unit.updateEnrollment();
    for (const UCHAR flags : Bytes{0x00, 0x1F, 0x21, 0x80}) EXPECT_EQ(exportWith(flags), E_INVALIDARG);

    ASSERT_EQ(exportWith(0x20), S_OK);
    const Bytes exported(reinterpret_cast<UCHAR*>(bir), reinterpret_cast<UCHAR*>(bir) + size);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, bir));

    Bytes expected{48,   0,    0,    0,    32,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,  //
                   0,    4,    0,    0,    80,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,  //
                   0xC0, 0x1F, 0x11, 0x11, 0x88, 0, 0, 0, 8, 0, 0, 0, 0, 4, 0xFF};
    expected.resize(80);
    addToEnrolment(1, 3);
    ASSERT_EQ(unit.commitEnrollment(identityOf("ann")), S_OK);
    const Bytes& stored = unit.storage.records[0].templateBlob;
    expected.insert(expected.end(), stored.begin(), stored.begin() + 1024);
    EXPECT_EQ(exported, expected);
}

TEST_F(SmallSensor, EnrolsEightSamplesWithoutComparingThem) {
    ASSERT_EQ(unit.createEnrollment(), S_OK);
    for (int finger = 1; finger <= 8; ++finger) {
        EXPECT_EQ(addToEnrolment(finger, 2).result, finger < 8 ? WINBIO_I_MORE_DATA : S_OK);
    }
    ASSERT_EQ(unit.commitEnrollment(identityOf("ann")), S_OK);
    EXPECT_EQ(unit.storage.records.at(0).templateBlob.size(), 40960U);
    touch(8, 3);
    EXPECT_TRUE(unit.verify(identityOf("ann")).found);
    touch(9, 1);
    EXPECT_EQ(unit.verify(identityOf("ann")).result, WINBIO_E_NO_MATCH);
}

TEST_F(SmallSensor, AModeSwitchVoidsTheOpenEnrolmentButNotTheStoredOnes) {
    enrol(1, "ann");
    collect(2);
    touch(1, 9);
    ASSERT_EQ((host::BiometricUnit{engine, 300, 360}.attach()), S_OK);

    EXPECT_THAT(
        (std::vector{unit.createEnrollment(), unit.updateEnrollment().result, unit.enrollmentStatus().result,
                     unit.checkForDuplicate().result, unit.commitEnrollment(identityOf("bob"))}),
        testing::Each(kWrongState));
    EXPECT_EQ(unit.discardEnrollment(), S_OK);
    EXPECT_EQ(unit.identify().result, WINBIO_E_BAD_CAPTURE) << "that feature set is of the old mode";

    enrol(2, "bob");
    touch(1, 9);
    EXPECT_EQ(unit.identify().identity, identityOf("ann"));
    touch(2, 9);
    EXPECT_EQ(unit.identify().identity, identityOf("bob"));
}

}  // namespace
}  // namespace adapter
