// The adapter when memory fails, when it runs for long, and when many pipelines run at once.

#include <algorithm>
#include <barrier>
#include <functional>
#include <limits>

#include "tests/adapters/adapter_fixture.h"
#include "tests/support/allocations.h"

namespace adapter {
namespace {

using support::AllocationWatch;

/// One pipeline's life, from attach to detach, with its samples made beforehand. It watches the allocations
/// of each call on its own.
class Lifetime {
public:
    static constexpr size_t kNoFailure = std::numeric_limits<size_t>::max();

    Lifetime(const WINBIO_ENGINE_INTERFACE& engine, int width, int height) : m_unit{engine, width, height} {
        for (const host::Print& print : host::syntheticPrints(2, 4, width, height)) {
            m_samples.push_back(host::captureSample(print));
        }
    }

    /// Lives once with allocation `failAt` of each call failing. Each call must give its right result, unless
    /// that failure hit it: then it may give an error for that, and must give its right result when it is
    /// made again. False when no call made that many allocations.
    bool run(size_t failAt) {
        m_liveBytes = 0;
        m_peakBytes = 0;
        bool hit = false;
        const auto expect = [&](const char* step, HRESULT right, auto call,
                                HRESULT whenShort = E_OUTOFMEMORY) {
            bool failed = false;
            HRESULT result = watched(call, failAt, failed);
            if (failed) {
                hit = true;
                if (result == E_OUTOFMEMORY || result == whenShort) result = watched(call);
            }
            EXPECT_EQ(result, right) << step;
        };
        const auto touch = [&](size_t index) {
            expect("accept", S_OK, [&] { return m_unit.acceptSample(m_samples[index]).result; });
        };
        const auto collect = [&] {
            expect("create", S_OK, [&] { return m_unit.createEnrollment(); });
            for (size_t left = m_unit.sampleHint(); left-- > 0;) {
                touch(left % 3);
                expect("update", left > 0 ? WINBIO_I_MORE_DATA : S_OK,
                       [&] { return m_unit.updateEnrollment().result; });
            }
        };
        const auto detach = [&] { watched([&] { return m_unit.detach(); }); };
        const auto reattach = [&] {
            detach();
            expect(
                "attach", S_OK, [&] { return m_unit.attach(); }, E_HANDLE);
        };
        const WINBIO_IDENTITY ann = identityOf("ann");

        reattach();
        collect();
        expect("export", S_OK, [&] { return exportAndFree(); });
        expect("commit", S_OK, [&] { return m_unit.commitEnrollment(ann); });

        // The matcher allocates in a context's first comparison, so each slot gets a new one.
        reattach();
        touch(kOwnersFourth);
        expect("verify", S_OK, [&] { return m_unit.verify(ann).result; });
        reattach();
        touch(kStrangersFirst);
        expect("identify a stranger", WINBIO_E_UNKNOWN_ID, [&] { return m_unit.identify().result; });
        reattach();
        touch(kOwnersFourth);
        expect("create", S_OK, [&] { return m_unit.createEnrollment(); });
        expect("duplicate", S_OK, [&] {
            const Answer answer = m_unit.checkForDuplicate();
            return answer.result == S_OK && !answer.found ? E_FAIL : answer.result;
        });

        detach();
        watched([&] {
            m_unit.storage = {};
            return S_OK;
        });
        return hit;
    }

    /// What the calls of the last run left allocated between them, and the most that was at any moment.
    [[nodiscard]] int64_t liveBytes() const { return m_liveBytes; }
    [[nodiscard]] int64_t peakBytes() const { return m_peakBytes; }

private:
    static constexpr size_t kOwnersFourth = 3;
    static constexpr size_t kStrangersFirst = 4;

    /// Makes one call with its allocation `failAt` failing, and adds up what it allocated.
    template <typename Call>
    HRESULT watched(Call call, size_t failAt, bool& failed) {
        const AllocationWatch watch{failAt};
        const HRESULT result = call();
        failed = watch.hasFailed();
        m_peakBytes = std::max(m_peakBytes, m_liveBytes + watch.peakBytes());
        m_liveBytes += watch.liveBytes();
        return result;
    }

    template <typename Call>
    HRESULT watched(Call call) {
        bool failed = false;
        return watched(call, kNoFailure, failed);
    }

    HRESULT exportAndFree() {
        WINBIO_BIR* bir = nullptr;
        SIZE_T size = 0;
        const HRESULT result =
            m_unit.engine.ExportEngineData(&m_unit.pipeline, WINBIO_DATA_FLAG_RAW, &bir, &size);
        platform::heapFree(bir);
        return result;
    }

    host::BiometricUnit m_unit;
    std::vector<Bytes> m_samples;
    int64_t m_liveBytes = 0;
    int64_t m_peakBytes = 0;
};

/// For tests that watch the library's allocations.
class WatchedMemory : public testing::Test {
protected:
    void SetUp() override {
        host::BiometricUnit unit{library.slots(), 160, 160};
        const AllocationWatch watch;
        unit.attach();
        if (watch.allocations() == 0) GTEST_SKIP() << "a Windows DLL's allocations cannot be watched";
    }

    /// Fails the first allocation of every call, then the second, and so on.
    void failEachAllocationOfALifetime(int width, int height) {
        Lifetime lifetime{library.slots(), width, height};
        for (size_t failAt = 0; !HasFailure(); ++failAt) {
            const bool hit = lifetime.run(failAt);
            EXPECT_EQ(lifetime.liveBytes(), 0)
                << "leaked when allocation " << failAt << " of each call failed";
            if (!hit) break;
        }
    }

    host::EngineLibrary library;
};

TEST_F(WatchedMemory, ALargeSensorSurvivesEachAllocationFailing) { failEachAllocationOfALifetime(200, 200); }

TEST_F(WatchedMemory, ASmallSensorSurvivesEachAllocationFailing) { failEachAllocationOfALifetime(144, 144); }

TEST_F(WatchedMemory, AnEnrolmentShortOfMemoryToCompareItsSamplesAsksForNoOtherFinger) {
    constexpr int kWidth = 300;
    constexpr int kHeight = 360;
    host::BiometricUnit unit{library.slots(), kWidth, kHeight};
    const auto touch = [&](int impression) {
        const host::Print print = host::syntheticPrint(1, impression, kWidth, kHeight);
        ASSERT_EQ(unit.acceptSample(host::captureSample(print)).result, S_OK);
    };
    ASSERT_EQ(unit.attach(), S_OK);
    ASSERT_EQ(unit.createEnrollment(), S_OK);
    touch(1);
    ASSERT_EQ(unit.updateEnrollment().result, WINBIO_I_MORE_DATA);

    touch(2);
    const auto expectNothingChanged = [&](const Answer& update) {
        EXPECT_EQ(update.result, E_OUTOFMEMORY);
        const Answer status = unit.enrollmentStatus();
        EXPECT_EQ(status.result, WINBIO_I_MORE_DATA);
        for (const Answer& answer : {update, status}) EXPECT_EQ(answer.rejectDetail, 0U);
    };
    const size_t allocations =
        support::failEachAllocation([&] { return unit.updateEnrollment(); }, expectNothingChanged);
    EXPECT_GT(allocations, 0U) << "the first comparison of a context sets up the matcher";
    EXPECT_EQ(unit.enrollmentStatus().result, WINBIO_I_MORE_DATA);
    touch(3);
    EXPECT_EQ(unit.updateEnrollment().result, S_OK) << "the failed updates added nothing";
    ASSERT_EQ(unit.commitEnrollment(identityOf("ann")), S_OK);
    EXPECT_EQ(unit.storage.records.at(0).templateBlob.size(), 1536U);
}

TEST_F(WatchedMemory, AnAttachShortOfMemoryHasAskedTheSensorFirst) {
    host::BiometricUnit small{library.slots(), 160, 160};
    host::BiometricUnit large{library.slots(), 300, 360};
    HRESULT result = S_OK;
    for (size_t failAt = 0; small.sampleHint() == 8; ++failAt) {
        const AllocationWatch watch{failAt};
        result = large.attach();
    }
    EXPECT_EQ(result, E_OUTOFMEMORY) << "the first attach to switch the mode";
}

TEST_F(WatchedMemory, APipelinePeaksBelowFourMegabytes) {
    Lifetime lifetime{library.slots(), 388, 374};
    lifetime.run(Lifetime::kNoFailure);
    EXPECT_LT(lifetime.peakBytes(), 4'000'000);
    RecordProperty("peakBytes", static_cast<int>(lifetime.peakBytes()));
}

using LongUse = AdapterTest<200, 200>;

TEST_F(LongUse, MemoryStaysFlatOverManySignIns) {
    enrol(1, "ann");
    const Bytes samples[] = {sample(1, 4), sample(2, 1)};
    const auto signIn = [&](int which) {
        unit.acceptSample(samples[which]);
        const bool found = unit.identify().found;
        unit.clearContext();
        return found;
    };
    signIn(0);
    signIn(1);

    const AllocationWatch watch;
    for (int i = 0; i < QVX_ENDURANCE_SIGN_INS; ++i) ASSERT_EQ(signIn(i % 2), i % 2 == 0);
    EXPECT_EQ(watch.liveBytes(), 0);
}

/// Enrols `finger` and signs it in. False when the mode switched on the way.
bool enrolAndSignIn(host::BiometricUnit& unit, int finger, const std::function<void()>& midway) {
    constexpr size_t kMostTouches = 24;
    const auto touch = [&unit](int touching, size_t impression) {
        const auto print = host::syntheticPrint(touching, static_cast<int>(impression), 160, 160);
        return unit.acceptSample(host::captureSample(print)).result;
    };
    unit.clearContext();
    EXPECT_EQ(unit.createEnrollment(), S_OK);
    HRESULT result = WINBIO_I_MORE_DATA;
    for (size_t impression = 1; result == WINBIO_I_MORE_DATA && impression <= kMostTouches; ++impression) {
        const HRESULT accepted = touch(finger, impression);
        if (impression == 2) midway();
        // The service asks for another touch after a poor one.
        if (accepted == WINBIO_E_BAD_CAPTURE) continue;
        EXPECT_EQ(accepted, S_OK);
        result = unit.updateEnrollment().result;
    }
    if (result == S_OK) result = unit.commitEnrollment(identityOf("owner"));
    if (result == WINBIO_E_INVALID_DEVICE_STATE) return false;
    EXPECT_EQ(result, S_OK);

    EXPECT_EQ(touch(finger + 1, 9), S_OK);
    EXPECT_FALSE(unit.identify().found);
    EXPECT_EQ(touch(finger, 9), S_OK);
    const HRESULT signedIn = unit.identify().result;
    if (signedIn == WINBIO_E_BAD_CAPTURE) return false;
    EXPECT_EQ(signedIn, S_OK);
    return true;
}

TEST(Threads, EightPipelinesWorkThroughAModeSwitch) {
    constexpr int kPipelines = 8;
    const host::EngineLibrary library;
    std::barrier allEnrolling{kPipelines + 1};
    std::vector<std::jthread> threads;
    for (int finger = 1; finger <= kPipelines; ++finger) {
        threads.emplace_back([&, finger] {
            host::BiometricUnit unit{library.slots(), 160, 160};
            unit.sensor.behaviour.pending = finger % 2 == 0;
            EXPECT_EQ(unit.attach(), S_OK);
            bool arrived = false;
            const bool firstTry = enrolAndSignIn(unit, finger, [&] {
                arrived = true;
                allEnrolling.arrive_and_wait();
            });
            // A pipeline that failed before it got there must not keep the others waiting for it.
            if (!arrived) allEnrolling.arrive_and_drop();
            EXPECT_TRUE(arrived) << "pipeline " << finger << " failed before the mode switch";
            // The mode switches once, so of two tries one is undisturbed.
            EXPECT_TRUE(firstTry || enrolAndSignIn(unit, finger, [] {}));
        });
    }
    allEnrolling.arrive_and_wait();
    host::BiometricUnit large{library.slots(), 300, 360};
    EXPECT_EQ(large.attach(), S_OK);
    EXPECT_EQ(large.sampleHint(), 3U);
}

}  // namespace
}  // namespace adapter
