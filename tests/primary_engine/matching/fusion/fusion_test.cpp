/*
 * Checks how three impressions of one finger are merged into one template. The tests follow the
 * stages of the merge: pair lists from both directions are united, linked minutiae are averaged,
 * close ones are removed, and finally the public operations run on invented and real prints. Small
 * helpers turn literal lists into the engine's containers and back. The `Fusion` fixture keeps one
 * context and one output buffer for the calls within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/files.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/matching/fusion/merge_tpl.h"
#include "primary_engine/matching/fusion/pair_lists.h"
#include "primary_engine/matching/match.h"
#include "primary_engine/matching/verify.h"
#include "tests/support/allocations.h"
#include "tests/support/feature_sets.h"
#include "tests/support/shared_data.h"

namespace primary {
namespace {

using common::Bytes;
using support::compactTplOf;
using support::minutiaeOf;
using support::moved;
using support::randomFeatures;
using Pairs = std::vector<IndexPair>;

PairList listOf(const Pairs& pairs) {
    PairList list;
    for (const IndexPair pair : pairs) list.add(pair);
    return list;
}

Pairs pairsIn(const PairList& list) {
    // Entries beyond `pairCount` are not part of the list, so they are left out.
    Pairs pairs(list.pairCount);
    for (int k = 0; k < list.pairCount; ++k) pairs[k] = list[k];
    return pairs;
}

FtrMinutiae setOf(const std::vector<FtrMinutia>& list) {
    FtrMinutiae minutiae;
    for (const FtrMinutia& minutia : list) minutiae.addMinutia(minutia);
    return minutiae;
}

TEST(PairLists, MergingSetsTheDisputedPairsAside) {
    const struct {
        Pairs forward, reverse, undisputed, conflicts;
    } cases[] = {
        {{{1, 2}, {3, 4}}, {{4, 3}, {6, 5}}, {{3, 4}, {5, 6}, {1, 2}}, {}},
        {{{1, 2}}, {{3, 1}}, {}, {{1, 2}, {1, 3}}},
        {{{1, 2}, {7, 7}, {1, 3}, {4, 3}}, {}, {{7, 7}}, {{1, 3}, {1, 2}, {4, 3}}},
    };
    for (const auto& c : cases) {
        PairList forward = listOf(c.forward);
        PairList reverse = listOf(c.reverse);
        PairList forwardConflicts;
        PairList reverseConflicts;
        mergePairLists(forward, reverse, forwardConflicts, reverseConflicts);
        EXPECT_EQ(pairsIn(forward), c.undisputed);
        EXPECT_EQ(pairsIn(forwardConflicts), c.conflicts);
        // The reverse list ends up as the mirror of the merged forward list.
        EXPECT_EQ(reverse.probe, forward.gallery);
    }
}

TEST(PairLists, TheUnionOfTwoFullListsIsCut) {
    PairList forward;
    PairList reverse;
    for (int k = 0; k < PairList::kCapacity; ++k) {
        forward.add({k, k});
        // Turned round, these pairs are {(k + 1) % 128, k}, so none confirms a forward pair and
        // the union is twice the capacity.
        reverse.add({k, (k + 1) % 128});
    }
    PairList forwardConflicts;
    PairList reverseConflicts;
    mergePairLists(forward, reverse, forwardConflicts, reverseConflicts);
    EXPECT_EQ(forward.pairCount + forwardConflicts.pairCount, PairList::kCapacity);
}

TEST(FusedMinutiae, PartnersAreAveragedAndDisputesGoToTheImpressionThatResolvesMost) {
    // Minutia 0 is in all three; 1, 2 and 3 are each in two; 4 is one minutia in two impressions but two (4
    // and 5) in the last; 6 has no partner.
    std::array<FtrMinutiae, 3> impressions;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 7; ++i)
            impressions[k].addMinutia({100 * i + 6 * k, 50, (236 + 6 * k) % 240, k, 10 * k});
    }
    // A link names two impressions, then their undisputed pairs, then the disputed ones. The
    // dispute is between impressions 1 and 2, where minutia 4 of the former faces 4 and 5 of the
    // latter.
    const LinkedImpressions linked{{&impressions[0], &impressions[1], &impressions[2]},
                                   {{{0, 1, listOf({{0, 0}, {1, 1}, {4, 4}}), {}},
                                     {0, 2, listOf({{0, 0}, {2, 2}}), {}},
                                     {1, 2, listOf({{0, 0}, {3, 3}}), listOf({{4, 4}, {4, 5}})}}}};
    // The first two come unaveraged from the last impression, which tells them apart. For minutia
    // 0 the x values 0, 6 and 12 average to 6. Its directions 236, 2 and 8 average to 2, as they
    // wrap at 240, where a plain mean would give 82.
    EXPECT_EQ(minutiaeOf(fuseMinutiae(linked)), (std::vector<FtrMinutia>{{412, 50, 8, 2, 20, 0},
                                                                         {512, 50, 8, 2, 20, 0},
                                                                         {6, 50, 2, 2, 10, 1},
                                                                         {103, 50, 239, 0, 5, 1},
                                                                         {206, 50, 2, 0, 10, 1},
                                                                         {309, 50, 5, 1, 15, 1}}));
}

TEST(FusedMinutiae, AreCutAtTheCapacityOfAFeatureSet) {
    const FtrSet full = randomFeatures(1, 128);
    LinkedImpressions linked{{&full, &full, &full}, {{{0, 1, {}, {}}, {0, 2, {}, {}}, {1, 2, {}, {}}}}};
    // The three links use different minutiae throughout, so they ask for 3 * 64 = 192 fused ones,
    // more than fit.
    for (int k = 0; k < 64; ++k) {
        linked.links[0].pairs.add({k, k});
        linked.links[1].pairs.add({64 + k, k});
        linked.links[2].pairs.add({64 + k, 64 + k});
    }
    EXPECT_EQ(fuseMinutiae(linked).minuCount, 128);
}

TEST(FusedMinutiae, ExactlyTheCloseAndTheNegativeOnesAreRemoved) {
    using List = std::vector<FtrMinutia>;
    const std::pair<List, List> cases[] = {
        {{{10, 10}, {10, 10}, {10, 10}}, {{10, 10}}},
        {{{10, 10}, {13, 13}, {50, 50}, {13, 90}}, {{10, 10}, {50, 50}, {13, 90}}},
        {{{10, 10}, {-1, 70}, {14, 10}, {7, 7}, {70, -1}}, {{10, 10}, {14, 10}}},
    };
    for (const auto& [before, after] : cases) {
        FtrMinutiae minutiae = setOf(before);
        removeCloseMinutiae(minutiae);
        // The order of the survivors is left open.
        EXPECT_THAT(minutiaeOf(minutiae), testing::UnorderedElementsAreArray(after));
    }
}

class Fusion : public testing::Test {
protected:
    int fuse(decltype(DevAlgMergeTpl3)& operation, const std::array<Bytes, 3>& tpls) {
        int length = 0;
        const int base = operation(0, tpls[0].data(), tpls[1].data(), tpls[2].data(), m_out.data(), &length,
                                   m_context.get());
        // A negative result is an error code and leaves nothing to decode, so `m_fused` then keeps
        // its earlier content. Otherwise the result is the index of the impression whose frame was
        // used.
        if (base >= 0) decodeCompactTpl(std::span{m_out}.first(length), m_fused);
        return base;
    }

    const AlgContextPtr m_context{createAlgContext()};
    Bytes m_out = Bytes(kMaxCompactTplSize);
    FtrSet m_fused;
    const Bytes m_finger = compactTplOf(randomFeatures(1));
};

TEST_F(Fusion, KeepsTheConfirmedMinutiaeInTheFrameOfTheBestConfirmedImpression) {
    FtrSet whole = support::withUniformMap(randomFeatures(1, 41), 33);
    whole.ridgeRatio = 155;
    whole.addSingularPoint(200, 210, 5, FtrSet::kCore);
    FtrSet latterPart;
    // The parts overlap so that minutiae 0 to 39 of `whole` are each seen at least twice. Number
    // 40 is in `whole` alone and must drop out.
    for (int i = 10; i < 40; ++i) latterPart.addMinutia(whole.minutia(i));
    latterPart.ridgeRatio = 150;
    m_context->extract.tplOrtMap = true;

    for (auto* operation : {DevAlgMergeTpl3, DevAlgMergeTplAvg3}) {
        ASSERT_EQ(fuse(*operation, {compactTplOf(moved(randomFeatures(1, 30), 15, 20, 0)),
                                    compactTplOf(whole), compactTplOf(moved(latterPart, 220, -10, 30))}),
                  1);
        // These values belong to `whole`, the impression with index 1, and show that the result
        // was built on it.
        EXPECT_EQ(std::tuple(m_fused.ridgeRatio, m_fused.sgX[0], m_fused.blkOrt[31][31]),
                  std::tuple(155, 200, 33));
        const std::vector<FtrMinutia> fused = minutiaeOf(m_fused);
        EXPECT_TRUE(std::ranges::is_sorted(fused, {}, &FtrMinutia::y));
        EXPECT_EQ(fused.size(), 40U);
        for (const FtrMinutia& wanted : minutiaeOf(randomFeatures(1, 40))) {
            EXPECT_TRUE(std::ranges::any_of(fused, [&](const FtrMinutia& m) {
                // Averaging impressions that were turned and shifted rounds positions, so 2 pixels
                // are allowed, but the direction must be exact.
                return std::abs(m.x - wanted.x) <= 2 && std::abs(m.y - wanted.y) <= 2 && m.dir == wanted.dir;
            }));
        }
    }
}

TEST_F(Fusion, OnlyTheAveragingFormPutsUpWithAStranger) {
    const std::array tpls{compactTplOf(randomFeatures(2)), m_finger, m_finger};
    EXPECT_EQ(fuse(DevAlgMergeTpl3, tpls), kNoMatch);
    // The stranger comes first, so the base moves on to index 1.
    EXPECT_EQ(fuse(DevAlgMergeTplAvg3, tpls), 1);
    EXPECT_EQ(m_fused.minuCount, 40);
}

TEST_F(Fusion, SaysWhyItCannotRun) {
    const std::array tpls{m_finger, m_finger, m_finger};
    // The count must be above zero, or the check in the callback might never have run.
    EXPECT_GT(support::failEachAllocation([&] { return fuse(DevAlgMergeTpl3, tpls); },
                                          [](int code) { EXPECT_EQ(code, kNoWorkspace); }),
              0U);
    EXPECT_EQ(fuse(DevAlgMergeTplAvg3, {m_finger, m_finger, Bytes{0, 0, 0, 0, 0, 200, 0}}), kInvalidTemplate);
    EXPECT_EQ(fuse(DevAlgMergeTpl3, {m_finger, Bytes{}, m_finger}), kNullTemplate);
    // The loaded gallery stays in `m_context` and blocks merging, so this has to follow the other
    // calls on that context.
    ASSERT_EQ(DevAlgLoadGallery(m_finger.data(), m_context.get()), kOk);
    EXPECT_EQ(fuse(DevAlgMergeTpl3, tpls), kWrongGalleryState);

    const uint8_t* const same[] = {m_finger.data(), m_finger.data(), m_finger.data()};
    int length = 0;
    EXPECT_EQ(DevAlgMergeTpl(0, same, m_out.data(), &length, nullptr), kNoDefaultContext);
    ASSERT_EQ(DevAlgInit(), 0);
    EXPECT_EQ(DevAlgMergeTpl(0, same, m_out.data(), &length, nullptr), 0);
    // Unlike `DevAlgMergeTpl`, this form does not fall back to the default context, even when
    // there is one.
    EXPECT_EQ(DevAlgMergeTpl3(0, same[0], same[1], same[2], m_out.data(), &length, nullptr), kNoContext);
    EXPECT_EQ(DevAlgUninit(), 0);
}

using FusionOfRealPrints = support::SharedDataTest;

TEST_F(FusionOfRealPrints, MatchesTheOtherImpressionsAndNoStranger) {
    std::vector<Bytes> tpls;  // Eight of each finger.
    for (const auto& file : host::listFiles(support::crossCheckFolder("primary", "fvc2002-db1"), ".tpl")) {
        tpls.push_back(host::readFile(file));
    }
    const AlgContextPtr context{createAlgContext()};
    int fusedFingers = 0;
    // The grouping relies on the file list keeping the eight impressions of a finger together.
    for (size_t first = 0; first < tpls.size(); first += 8) {
        const uint8_t* const three[] = {tpls[first].data(), tpls[first + 1].data(), tpls[first + 2].data()};
        Bytes fused(kMaxDefaultCompactTplSize);
        int length = 0;
        // A finger whose impressions cannot be merged is skipped here, and the exact count at the
        // end notices if their number changes.
        if (DevAlgMergeTpl(0, three, fused.data(), &length, context.get()) < 0) continue;
        ++fusedFingers;
        for (size_t k = 0; k < tpls.size(); ++k) {
            // The equality checks both directions: a score above 48 is required for the same
            // finger and forbidden for the others. For `first` = 16 the matching templates are 16
            // to 23.
            EXPECT_EQ(DevAlgVerify(fused, tpls[k], context.get()) > 48, k / 8 == first / 8)
                << first << ' ' << k;
        }
    }
    EXPECT_EQ(fusedFingers, 9);
}

}  // namespace
}  // namespace primary
