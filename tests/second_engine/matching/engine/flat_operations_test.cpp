/*
 * Checks the flat functions, which take no engine and work through a session kept for each thread,
 * against an engine that is set up by hand with the same preset. Matching is compared through the
 * flat score, the engine score divided by 10000 with 9999 raised to a full 1, and extraction
 * through the bytes written. A second concern is the life of the session: which calls leave one
 * behind, which release it, and that a later call is not misled by one of another size. The last
 * tests run several threads at once, to show that they share the slot's index but not their
 * sessions or results.
 */
#include "second_engine/matching/engine/flat_operations.h"

#include <cstring>
#include <thread>

#include "primary_engine/extraction/formats/standard_records.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "second_engine/matching/engine/compact_card.h"
#include "second_engine/matching/engine/flat_scores.h"
#include "second_engine/matching/engine/session.h"
#include "tests/second_engine/matching/engine/engine_driver.h"
#include "tests/support/allocations.h"

namespace tevKNL {
namespace {

using common::Bytes;
using support::codeThrownBy;
using support::packed;
using testing::Each;
using FlatMatch = int32_t (*)(const uint8_t*, const uint8_t*, float*);

// Looks into the slot directly, because getTevSession creates a session when there is none and so
// could not show its absence.
bool hasSession() { return theTevTlsSlot().session() != nullptr; }

// TevExtract takes no image size and reads 256 by 360, so the rows passed here must cover at least
// that.
Bytes nativeOf(ImageRows image) {
    Bytes tpl(512);
    EXPECT_EQ(TevExtract(0, 2, image, tpl.data()), kTevOk);
    return tpl;
}

Bytes ansiOf(const FtrRecord& record) {
    Bytes bytes(kMaxAnsiRecordSize);
    writeAnsiRecord(record, {}, bytes);
    return bytes;
}

// Goes through an ISO record, since the compact template is made from one; the unused rest of the
// 512 bytes stays zero.
Bytes compactOf(const FtrRecord& record) {
    Bytes iso(kMaxIsoRecordSize);
    writeIsoRecord(record, 256, 360, iso);
    Bytes tpl(512);
    int length = 0;
    primary::isoFmrToCompactTpl(iso, tpl, length);
    return tpl;
}

// The score starts at -1, a value outside the flat range, so a call that succeeds without storing
// a score stands out.
float flatScore(FlatMatch match, const Bytes& first, const Bytes& second) {
    float score = -1;
    EXPECT_EQ(match(first.data(), second.data(), &score), kTevOk);
    return score;
}

class FlatOperations : public testing::Test {
protected:
    // The session belongs to the thread and not to the fixture, so without this it would carry
    // over into the next test.
    void TearDown() override { TevReleaseThread(); }
};

TEST_F(FlatOperations, HaveOneSessionAtATimeWithItsPreset) {
    TevSession* standard = getTevSession();
    EXPECT_EQ(getTevSession(), standard);
    TevArgs args;
    standard->engine->GetArgs(&args);
    EXPECT_EQ(
        args,
        (TevArgs{{3, 4, 2, 0, 0, 256, 360, 500, 500, 120, 3}, {3, 3}, {0, 8, 3, 240, 192, 270, 120, 3}}));

    // The new session takes the place of the standard one in the slot, and `standard` is not used
    // from here on.
    TevSession* sized = createTevSession(800, 401);
    EXPECT_EQ(getTevSession(), sized);
    sized->engine->GetArgs(&args);
    // The crop window is three quarters of the image, rounded down: 800 gives 600 and 401 gives
    // 300, as 256 and 360 gave 192 and 270 above.
    EXPECT_EQ(
        args,
        (TevArgs{{3, 4, 2, 0, 0, 800, 401, 1000, 1000, 120, 3}, {3, 3}, {0, 8, 3, 240, 600, 300, 120, 3}}));
    EXPECT_EQ(sized->preset.match.maxRotation, 360U);

    // The old session goes before the watch starts, so that the memory it frees cannot hide a leak
    // from the failed creation.
    releaseTevSession();
    const support::AllocationWatch watch;
    EXPECT_EQ(codeThrownBy([] { createTevSession(50, 50); }), 20);
    EXPECT_EQ(watch.liveBytes(), 0);
    EXPECT_FALSE(hasSession());
}

TEST_F(FlatOperations, ReadAStandardImageAtItsSizeWhateverSessionWasLeftBehind) {
    const ScatteredImage image = touch(1, 1);
    // Runs `before` ahead of each of the three operations, so every one of them meets the leftover
    // session and not only the first. Matching an image with its own template must give exactly 1.
    const auto results = [&](auto before) {
        uint8_t quality = 0;
        float score = 0;
        before();
        const Bytes tpl = nativeOf(image);
        before();
        EXPECT_EQ(TevGetQuality(image, &quality), kTevOk);
        before();
        EXPECT_EQ(TevExtractMatch(image, tpl.data(), &score), kTevOk);
        EXPECT_GT(quality, 0);
        EXPECT_EQ(score, 1);
        return std::pair{tpl, quality};
    };
    // A successful sized quality call keeps its session, here one for 300 by 400, which a standard
    // operation must not use for a 256 by 360 image.
    const auto leaveSizedSession = [] {
        uint8_t quality = 0;
        TevGetQualitySized(touch(2, 1, 300, 400), &quality, 300, 400);
        EXPECT_GT(quality, 0);
        EXPECT_TRUE(hasSession());
    };
    EXPECT_EQ(results(leaveSizedSession), results(TevReleaseThread));
    // The last operation in either run is TevExtractMatch, so this holds whichever argument above
    // was evaluated first.
    EXPECT_FALSE(hasSession());
}

TEST_F(FlatOperations, TakeTheBetterOfBothOrdersOnlyForAnUndecidedScore) {
    struct Case {
        FlatMatch flat;
        EngineMatch match;
        Bytes (*encode)(const FtrRecord&);
        bool isSized;
        // Both bounds are inclusive and apply to the score of the order the caller gave. For
        // TevMatch, a forward 3100 with a reverse 3200 gives 0.32, but a forward 2900 stays 0.29
        // whatever the reverse is.
        float undecidedFrom;
        float undecidedTo;
    };
    const auto native = [](const FtrRecord& record) { return packed(record, kFormatC1); };
    const Case cases[] = {
        {TevMatch, &CTevEngine::Match, native, false, 3000, 6500},
        {TevMatchLarge, &CTevEngine::Match, native, true, 0, 6500},
        {TevMatchAnsi, &CTevEngine::MatchAnsi, ansiOf, true, 3000, 6500},
        {TevMatchCompact, &CTevEngine::MatchCompact, compactOf, false, 0, 8000},
    };
    std::array<FtrRecord, 2> touches;
    unpackTpl(nativeOf(touch(1, 1)), touches[0]);
    unpackTpl(nativeOf(touch(1, 2)), touches[1]);

    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CTevEngine engine;
        TevArgs preset;
        // The engine must have the preset that the flat function uses, or its scores could not be
        // compared with the flat ones.
        c.isSized ? applyPresetSized(&engine, &preset, 800, 800) : applyPreset256x360(&engine, &preset);

        // With fewer and fewer minutiae on one side, the scores pass through the whole range.
        std::array<int, 2> betterInReverse{};
        std::array<Bytes, 2> pair;
        // Only the count in the header is lowered; the minutiae stay in the record and the
        // encoders leave out those past the count.
        for (FtrRecord thinned = touches[1]; thinned.header.minuCount >= 3; --thinned.header.minuCount) {
            pair = {c.encode(touches[0]), c.encode(thinned)};
            for (const int first : {0, 1}) {
                const float forward = scoreOf(engine, pair[first], pair[1 - first], c.match);
                const float reverse = scoreOf(engine, pair[1 - first], pair[first], c.match);
                const bool undecided = forward >= c.undecidedFrom && forward <= c.undecidedTo;
                const float best = undecided ? std::max(forward, reverse) : forward;
                EXPECT_FLOAT_EQ(flatScore(c.flat, pair[first], pair[1 - first]),
                                (best > 9998 ? best + 1 : best) / 10000);
                // The bool serves as an index: element 0 counts decided scores and element 1
                // undecided ones where the reverse order was better by more than a point.
                betterInReverse[undecided] += reverse > forward + 1;
            }
        }
        // Both counts must be above zero. Without a better reverse among the decided scores, a
        // function that always took the maximum would pass too; without one among the undecided, a
        // function that never did would.
        EXPECT_THAT(betterInReverse, Each(testing::Gt(0))) << "these prints do not show the rule";
    }
}

TEST(FlatScores, AreTheEngineScoreOverItsTopWithTheTopAFullOne) {
    // Percentages are cut and not rounded: 6599 gives 65 and 9998 gives 99. The values 5300 and
    // 5900 catch a detour through a float fraction, since 0.53F * 100 falls just below 53 and
    // would be cut to 52.
    const std::pair<float, int32_t> cases[] = {{0, 0},     {99, 0},    {5300, 53}, {5900, 59},
                                               {6543, 65}, {6599, 65}, {9998, 99}, {9999, 100}};
    for (const auto& [engineScore, percent] : cases) {
        EXPECT_EQ(percentScore(engineScore), percent) << engineScore;
    }
    EXPECT_EQ(unitScore(9999), 1);
    EXPECT_FLOAT_EQ(unitScore(9998), 0.9998F);
}

TEST_F(FlatOperations, GiveAPercentageAndScoreZeroForWhatCannotBeRead) {
    const Bytes own = nativeOf(touch(1, 1));
    const Bytes stranger = nativeOf(touch(2, 1));
    int32_t percent = -1;
    EXPECT_EQ(TevMatchPercent(own.data(), own.data(), 0, &percent), kTevOk);
    EXPECT_EQ(percent, 100);
    TevMatchPercent(own.data(), stranger.data(), 0, &percent);
    CTevEngine engine;
    TevArgs preset;
    applyPresetSized(&engine, &preset, 800, 800);
    const float better = std::max(scoreOf(engine, own, stranger), scoreOf(engine, stranger, own));
    // Up to 6500 the sized matching takes the better order, so this makes sure that `better` is
    // the score to expect.
    ASSERT_LE(better, 6500) << "a stranger's score is taken both ways";
    EXPECT_EQ(percent, static_cast<int32_t>(better) / 100);

    FtrRecord linked = support::recordWith({{1, 1, 0}});
    linked.header.level = kLevelNeighbours;
    linked.neighbours[0].indices[0] = linked.neighbours[0].ridgeCounts[0] = 0;
    Bytes badNeighbour = packed(linked, kFormatPS);
    // One byte is altered after packing and the checksum is renewed below, so the template is
    // rejected for its content and not for its checksum.
    badNeighbour.at(badNeighbour.size() - 2) = 1;
    // flatScore also expects kTevOk: where the engine's own Match returns an error code for an
    // unreadable template, the flat one reports success with a score of 0.
    EXPECT_EQ(flatScore(TevMatch, own, support::withChecksum(badNeighbour)), 0);
    EXPECT_EQ(flatScore(TevMatch, Bytes(512), own), 0);
}

TEST_F(FlatOperations, WriteStandardRecordsAndCardsOfAnySize) {
    const ScatteredImage image = touch(1, 1, 300, 280);
    CTevEngine engine = engineFor(300, 280);
    // Runs the flat function and the engine call on equal, zeroed buffers and compares all 800
    // bytes, so stray writes behind the record are noticed as well. After a success no session may
    // be left.
    const auto expectSame = [](auto flat, auto direct) {
        Bytes out(800);
        Bytes expected(800);
        EXPECT_EQ(flat(out.data()), kTevOk);
        EXPECT_EQ(direct(expected.data()), 0);
        EXPECT_EQ(out, expected);
        EXPECT_FALSE(hasSession());
        return out;
    };
    expectSame(
        [&](uint8_t* out) { return TevExtractAnsi(44, 5, image, out, 3, 300, 280); },
        [&](uint8_t* out) { return engine.ExtractAnsi(image, out, nullptr, 5, nullptr, 44, 3, 300, 280); });
    // The first argument, 44, does not reach the record: the matching engine call has 0 for both
    // quality and impression.
    expectSame(
        [&](uint8_t* out) { return TevExtractAnsiSimple(44, 5, 300, 280, image, out); },
        [&](uint8_t* out) { return engine.ExtractAnsi(image, out, nullptr, 5, nullptr, 0, 0, 300, 280); });
    const ScatteredImage other = touch(2, 1, 300, 280);
    expectSame(
        [&](uint8_t* out) { return TevExtractAnsiFromEnh(44, 1, image, out, 3, 300, 280, other, image); },
        [&](uint8_t* out) {
            return engine.ExtractAnsiFromEnh(image, other, image, out, nullptr, 1, nullptr, 44, 3, 300, 280);
        });
    const Bytes iso = expectSame(
        [&](uint8_t* out) { return TevExtractIso(0, 5, 300, 280, image, out); },
        [&](uint8_t* out) { return engine.ExtractIso(image, out, nullptr, 5, nullptr, 300, 280); });

    Bytes expected(512);
    primary::isoFmrToCard(iso, expected.data());
    // The filler shows that the card is written over its full 512 bytes, the unused end included.
    Bytes card(512, 0xEE);
    uint32_t length = 0;
    const primary::AlgContext context{};
    EXPECT_EQ(isoToCompactCardCtx(300, 280, image, 0, card.data(), &length, 5, &context), 0);
    // Byte 27 of the ISO record is its number of minutiae, and each takes three bytes on the card.
    EXPECT_EQ(length, 3U * iso[27]);
    EXPECT_EQ(card, expected);
    EXPECT_EQ(isoToCompactCardCtx(300, 280, image, 0, card.data(), &length, 5, nullptr), -2);
}

TEST_F(FlatOperations, NeverReportAFailedExtractionAsSuccess) {
    Bytes out(800, 0xEE);
    float score = 1;
    uint32_t length = 1;
    EXPECT_EQ(TevExtract(0, 0, nullptr, out.data()), kTevExtractionFailed);
    // On failure TevExtract releases its session, whereas the sized operations below leave theirs
    // in place.
    EXPECT_FALSE(hasSession());
    EXPECT_EQ(TevExtractIso(0, 0, 256, 360, nullptr, out.data()), kTevExtractionFailed);
    EXPECT_TRUE(hasSession());
    EXPECT_EQ(TevExtractAnsi(0, 0, nullptr, out.data(), 0, 256, 360), kTevExtractionFailed);
    // A missing output buffer gives the engine's code 20 and not the general extraction failure.
    EXPECT_EQ(TevExtractAnsi(0, 0, touch(1, 1), nullptr, 0, 256, 360), 20);
    EXPECT_TRUE(hasSession());
    EXPECT_EQ(TevExtractMatch(nullptr, out.data(), &score), kTevNoSession);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(isoToCompactCard(256, 360, nullptr, 0, out.data(), &length, 0), kTevExtractionFailed);
    EXPECT_EQ(length, 0U);
}

TEST_F(FlatOperations, AnswerExhaustedMemoryWithACodeAndNoScore) {
    const Bytes tpl = nativeOf(touch(1, 1));
    float score = 0;
    support::failEachAllocation([&] { return TevMatch(tpl.data(), tpl.data(), &score); },
                                [&](int32_t result) {
                                    // Each failed allocation must end in a code with the score at
                                    // 0, and no run may leave a session, not even one cut short.
                                    EXPECT_EQ(score, result == kTevOk ? 1 : 0);
                                    EXPECT_THAT(result, testing::AnyOf(kTevOk, kTevNoSession));
                                    EXPECT_FALSE(hasSession());
                                });
    // The score of the last run, which must have got through without a failure.
    EXPECT_EQ(score, 1);
}

TEST_F(FlatOperations, MakeFeaturelessTemplatesAndStateTheVersion) {
    FtrRecord record;
    record.header.dataType = 9;
    record.header.fingerPosition = 4;
    Bytes expected(512);
    packTpl(&record, 0, kFormatC1, expected.data(), nullptr);
    Bytes out(512);
    EXPECT_EQ(TevMakeEmptyTpl(9, 4, out.data()), kTevOk);
    EXPECT_EQ(out, expected);

    // The status template differs from an empty one only in these two bytes, so the checksum has
    // to be computed again.
    expected[2] = 0;
    expected[4] = 3;
    EXPECT_EQ(TevMakeStatusTpl(4, out.data()), kTevOk);
    EXPECT_EQ(out, support::withChecksum(expected));

    uint32_t version = 0;
    EXPECT_EQ(TevGetVersion(&version), kTevOk);
    // The version is four characters in memory order and not a number, hence the comparison by
    // bytes.
    EXPECT_EQ(std::memcmp(&version, "0703", 4), 0);
}

TEST(TevTlsSlot, GivesThreadsThatRaceForItsFirstUseOneIndex) {
    constexpr int kThreads = 8;
    TevTlsSlot slot;
    std::array<int, kThreads> sessions{};  // stand-ins, never used as sessions
    std::atomic<int> starting = kThreads;
    std::atomic<int> storing = kThreads;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Only the address matters: each thread stores a different one, so a mixed-up value
            // would be seen. The array outlives the threads, which are joined below.
            TevSession* own = static_cast<TevSession*>(static_cast<void*>(&sessions[i]));
            // Each thread counts down and then waits until the last has arrived, so that the calls
            // to Alloc fall as close together as possible.
            for (--starting; starting > 0;) std::this_thread::yield();
            EXPECT_TRUE(slot.Alloc());
            EXPECT_TRUE(slot.setSession(own));
            // Had a later thread replaced the index, the session would be lost here.
            for (--storing; storing > 0;) std::this_thread::yield();
            EXPECT_EQ(slot.session(), own);
            slot.setSession(nullptr);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The index is shared by all threads, so it is given back only after every one of them has
    // been joined.
    slot.Free();
    EXPECT_EQ(slot.session(), nullptr);
}

/// All that the flat operations say about two touches of a finger, at a size that differs between fingers.
auto examine(int finger) {
    // Finger 1 gives a width of 260 and finger 8 one of 288, so threads that shared a session
    // would read rows at the wrong width.
    const uint32_t width = 256 + 4 * finger;
    const ScatteredImage sized = touch(finger, 3, static_cast<int>(width), 300);
    uint8_t quality = 0;
    // This leaves a sized session behind, which the standard extraction on the next line has to
    // replace.
    TevGetQualitySized(sized, &quality, width, 300);
    const Bytes first = nativeOf(touch(finger, 1));
    const Bytes second = nativeOf(touch(finger, 2));
    Bytes ansi(800);
    TevExtractAnsiSimple(0, 0, width, 300, sized, ansi.data());
    const std::array scores = {flatScore(TevMatch, first, second), flatScore(TevMatchLarge, second, first),
                               flatScore(TevMatchAnsi, ansi, ansi)};
    return std::tuple{quality, first, second, ansi, scores};
}

// The threads come first, so that they also race for the first use of the thread-local index.
TEST_F(FlatOperations, OnEightThreadsGiveTheResultsOfOne) {
    constexpr int kThreads = 8;
    std::array<decltype(examine(0)), kThreads> results;
    std::atomic<int> waiting = kThreads;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (--waiting; waiting > 0;) std::this_thread::yield();
            EXPECT_NE(getTevSession(), nullptr);
            // Each thread writes only its own element, and the results are read after the joins,
            // so no lock is needed.
            results[i] = examine(i + 1);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The main thread repeats the work for one finger after another, and the results must be equal
    // to the last bit, scores included.
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(results[i], examine(i + 1)) << i;
}

}  // namespace
}  // namespace tevKNL
