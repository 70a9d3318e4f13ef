#include "tests/adapters/adapter_fixture.h"

namespace adapter {
namespace {

/// Ann has enrolled finger 1, and Bob finger 2.
class Recognition : public LargeSensor {
protected:
    void SetUp() override {
        LargeSensor::SetUp();
        enrol(1, "ann", 2, {1, 2, 3});
        enrol(2, "bob", 7, {4, 5});
    }

    Bytes& annsTemplate() { return unit.storage.records[0].templateBlob; }

    const WINBIO_IDENTITY ann = identityOf("ann");
    const WINBIO_IDENTITY bob = identityOf("bob");
};

TEST_F(Recognition, GivesThePayloadToItsOwnerAlone) {
    touch(2, 4);
    EXPECT_THAT(unit.verify(bob, 7).payload, testing::ElementsAre(4, 5));
    const Answer identified = unit.identify();
    EXPECT_EQ(identified.identity, bob);
    EXPECT_EQ(identified.subFactor, 7);
    EXPECT_THAT(identified.payload, testing::ElementsAre(4, 5));

    for (const Answer& refused : {unit.verify(ann), unit.verify(bob, 2), unit.verify(identityOf("eve"))}) {
        EXPECT_EQ(refused.result, WINBIO_E_NO_MATCH);
        EXPECT_FALSE(refused.found);
        EXPECT_TRUE(refused.payload.empty());
    }
    touch(3, 1);
    EXPECT_EQ(unit.identify().result, WINBIO_E_UNKNOWN_ID);
    unit.storage.records.clear();
    EXPECT_EQ(unit.identify().result, WINBIO_E_UNKNOWN_ID);
}

TEST_F(Recognition, ClearsWhatTheCallerLeftInItsOutputs) {
    touch(3, 1);
    WINBIO_IDENTITY who = ann;
    UCHAR match = TRUE;
    UCHAR* payload = &match;
    UCHAR* hash = &match;
    SIZE_T payloadSize = SIZE_MAX;
    SIZE_T hashSize = SIZE_MAX;
    ULONG detail = 5;
    engine.VerifyFeatureSet(&unit.pipeline, &who, 2, &match, &payload, &payloadSize, &hash, &hashSize,
                            &detail);
    EXPECT_FALSE(match || payload || payloadSize || hash || hashSize || detail);

    UCHAR subFactor = 2;
    engine.IdentifyFeatureSet(&unit.pipeline, &who, &subFactor, &payload, &payloadSize, &hash, &hashSize,
                              &detail);
    EXPECT_EQ(who, WINBIO_IDENTITY{});
    EXPECT_EQ(subFactor, 0);
}

TEST_F(Recognition, VerifiesAgainstTheSubjectsFirstRecordOnly) {
    unit.storage.records[1].identity = ann;
    touch(2, 4);
    EXPECT_EQ(unit.verify(ann).result, WINBIO_E_NO_MATCH);
    EXPECT_EQ(unit.verify(ann, 7).result, S_OK);
}

TEST_F(Recognition, AScoreAtTheThresholdEnrolsButDoesNotMatch) {
    EXPECT_EQ(context().MatchThreshold, 48);
    // A print against itself scores the same in both orders, and more than against any other.
    touch(1, 1);
    ASSERT_TRUE(unit.verify(ann).found);
    context().MatchThreshold = context().LastScore;
    EXPECT_EQ(unit.verify(ann).result, WINBIO_E_NO_MATCH);

    ASSERT_EQ(unit.createEnrollment(), S_OK);
    unit.updateEnrollment();
    EXPECT_EQ(addToEnrolment(1, 1).result, WINBIO_I_MORE_DATA);
    ++context().MatchThreshold;
    EXPECT_EQ(addToEnrolment(1, 1).result, WINBIO_E_BAD_CAPTURE);
}

TEST_F(Recognition, ADamagedTemplateEndsAnIdentificationButNotTheSearchForADuplicate) {
    const Bytes intact = annsTemplate();
    using Damage = void (*)(Bytes&);
    const Damage damages[] = {
        [](Bytes& stored) { stored.resize(1024); },
        [](Bytes& stored) { stored[512 + 100] ^= 1; },
        [](Bytes& stored) {
            stored[41] = 2;  // A payload length beyond the record.
            reseal(stored, 0, 512);
        },
    };
    for (const Damage damage : damages) {
        damage(annsTemplate() = intact);
        touch(2, 4);
        for (const Answer& answer : {unit.verify(ann), unit.identify()}) {
            EXPECT_EQ(answer.result, WINBIO_E_BAD_CAPTURE);
            EXPECT_EQ(answer.rejectDetail, 10U);
        }
        unit.createEnrollment();
        EXPECT_EQ(unit.checkForDuplicate().identity, bob);
        unit.discardEnrollment();
    }
}

TEST_F(Recognition, AForgedPayloadMatchesNobody) {
    touch(1, 4);
    const Bytes intact = annsTemplate();
    // More minutiae than the record holds; a dual template, whose second half would be the next record; a
    // format that the engine does not know.
    for (const Bytes& head : {Bytes{2, 0, 0, 0, 0, 120, 0}, Bytes{'A', 4}, Bytes{'Z'}}) {
        std::ranges::copy(head, (annsTemplate() = intact).begin() + 43);
        reseal(annsTemplate(), 0, 512);
        EXPECT_EQ(unit.verify(ann).result, WINBIO_E_NO_MATCH) << int{head[0]};
    }
}

TEST_F(Recognition, FindsADuplicateInTheServicesOrderOfCalls) {
    EXPECT_EQ(unit.checkForDuplicate().result, WINBIO_E_INVALID_DEVICE_STATE);
    collect(2);
    const Answer duplicate = unit.checkForDuplicate();
    EXPECT_TRUE(duplicate.found);
    EXPECT_EQ(duplicate.identity, bob);
    EXPECT_EQ(duplicate.subFactor, 7);

    touch(3, 1);
    const Answer newcomer = unit.checkForDuplicate();
    EXPECT_EQ(newcomer.result, S_OK);
    EXPECT_FALSE(newcomer.found) << "a current feature set comes before the enrolment's samples";
}

TEST_F(Recognition, PassesOnAStorageFailureAtEachStep) {
    const auto countSteps = [this](auto call) {
        for (int step = 0;; ++step) {
            unit.storage.plannedFailure = {step, E_FAIL};
            const Answer answer = call();
            if (unit.storage.plannedFailure) return step;
            EXPECT_EQ(answer.result, E_FAIL) << step;
            EXPECT_FALSE(answer.found) << step;
        }
    };
    touch(2, 4);
    EXPECT_EQ(countSteps([this] { return unit.verify(bob); }), 3);
    EXPECT_EQ(countSteps([this] { return unit.identify(); }), 6);
    unit.createEnrollment();
    EXPECT_EQ(countSteps([this] { return unit.checkForDuplicate(); }), 6);
}

}  // namespace
}  // namespace adapter
