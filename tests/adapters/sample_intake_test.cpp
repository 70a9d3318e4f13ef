#include "common/byte_writer.h"
#include "primary_engine/extraction/quality.h"
#include "tests/adapters/adapter_fixture.h"

namespace adapter {
namespace {

using SampleIntake = LargeSensor;

TEST_F(SampleIntake, AGoodSampleIsRatedKeptAndAnnouncedToTheSensor) {
    const host::Print print = host::syntheticPrint(1, 1);
    const Bytes bytes = host::captureSample(print);
    ASSERT_EQ(unit.acceptSample(bytes).result, S_OK);
    EXPECT_EQ(bytes, host::captureSample(print)) << "the service's buffer was written to";
    EXPECT_EQ(context().FeatureSet.bytes()[8],
              primary::QvxEx_GetQuality(print.width, print.height, print.pixels.data(), nullptr));
    EXPECT_EQ(unit.sensor.lastVendorInput, (std::array<uint8_t, 12>{1}));

    unit.sensor.behaviour = {.pending = true, .error = ERROR_OPERATION_ABORTED};
    EXPECT_EQ(unit.acceptSample(bytes).result, S_OK);
    unit.pipeline.SensorHandle = INVALID_HANDLE_VALUE;
    EXPECT_EQ(unit.acceptSample(bytes).result, S_OK);
}

TEST_F(SampleIntake, AMalformedSampleLeavesThePreviousFeatureSet) {
    enrol(1, "ann");
    touch(1, 4);
    const Bytes good = sample(2, 1);
    EXPECT_EQ(unit.acceptSample(good, 0).result, E_INVALIDARG);

    for (const size_t size : {size_t{1}, size_t{31}, size_t{79}, size_t{136}, good.size() - 1}) {
        EXPECT_EQ(unit.acceptSample(Bytes(good.data(), good.data() + size)).result, E_INVALIDARG) << size;
    }
    const struct {
        const char* field;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"header size", 0, 44},
        {"header offset", 4, 36},
        {"block shorter than its heads", 8, 56},
        {"block shorter than its pixels", 8, 56 + 300 * 360 - 1},
        {"block size that wraps", 8, 0xFFFFFFF0},
        {"block offset", 12, 84},
        {"data format", 72, 0x0402001B},
        {"one row too many", 124, 361 << 16 | 300},
        {"largest image", 124, 0xFFFFFFFF},
    };
    for (const auto& [field, offset, value] : cases) {
        Bytes bytes = good;
        common::ByteWriter{bytes}.seek(offset).u32le(value);
        EXPECT_EQ(unit.acceptSample(bytes).result, E_INVALIDARG) << field;
    }
    EXPECT_TRUE(unit.verify(identityOf("ann")).found);
}

TEST_F(SampleIntake, ARefusedSampleTakesThePreviousFeatureSetWithIt) {
    enrol(1, "ann");
    host::Print absurdResolution = host::syntheticPrint(1, 4);
    absurdResolution.dpi = 0;
    const host::Print empty{"empty", 0, 0, 500, {0}};

    for (const Bytes& bad :
         {blankSample(), host::captureSample(absurdResolution), host::captureSample(empty)}) {
        touch(1, 4);
        const size_t requests = unit.sensor.requests;
        const Answer answer = unit.acceptSample(bad);
        EXPECT_EQ(answer.result, WINBIO_E_BAD_CAPTURE);
        EXPECT_EQ(answer.rejectDetail, 7U);
        EXPECT_EQ(unit.sensor.requests, requests);
        EXPECT_EQ(unit.verify(identityOf("ann")).result, WINBIO_E_BAD_CAPTURE);
        EXPECT_EQ(unit.identify().result, WINBIO_E_BAD_CAPTURE);
    }
}

}  // namespace
}  // namespace adapter
