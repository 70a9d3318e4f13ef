/*
 * Searches one probe template through a gallery of many, and checks the prescreen and the score
 * ranking beside that search. A gallery is one byte vector with the templates laid back to back,
 * so the position of a template is the number that the search returns. Invented sets pin down
 * exact results, refusals and failed allocations. Synthetic and real prints then go through
 * countIdentified, which enrols one impression per finger before it searches with the others.
 */
#include "primary_engine/matching/packed/identify_tagged.h"

#include <gmock/gmock.h>

#include "host/synthetic_finger.h"
#include "primary_engine/common/result_codes.h"
#include "tests/support/allocations.h"
#include "tests/support/shared_data.h"
#include "tests/support/tagged_sets.h"

namespace primary {
namespace {

using common::Bytes;
using testing::ElementsAre;

/// Odd fingers have a core, so that both kinds of prescreen are used.
Bytes invented(int finger) {
    TaggedFtrSet set = support::inventedSet(finger);
    if (finger % 2 == 1) set.singular.append(support::taggedCore(128, 128, finger % kFullTurn));
    return support::taggedTplOf(set);
}

// The search gets a start pointer and a count, so templates must follow one another with nothing
// between them.
void enrol(Bytes& gallery, const Bytes& tpl) { std::ranges::copy(tpl, std::back_inserter(gallery)); }

// Fingers are enrolled in the order of their numbers, so a finger's number is also its expected
// index.
Bytes inventedGallery(int count) {
    Bytes gallery;
    for (int finger = 0; finger < count; ++finger) enrol(gallery, invented(finger));
    return gallery;
}

TEST(IdentifyTagged, RanksOnlyTheBestTen) {
    // Indices 12 down to 3 hold the ten best scores, 100 to 10, and come out in falling order. The
    // last three places stay unsorted: they read 0, 1, 2, although index 2 scores 3 and index 0
    // scores 1.
    const std::array scores{1, 2, 3, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    std::array<uint16_t, 13> order{};
    DevAlgRankScores(scores.data(), 13, order.data());
    EXPECT_THAT(order, ElementsAre(12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 0, 1, 2));

    // An exchange can carry an index past its equal.
    DevAlgRankScores(std::array{5, 5, 9}.data(), 3, order.data());
    // The 9 at index 2 trades places with index 0, which lands behind index 1 although both score
    // 5. Three places are compared, because the rest of the array still holds the earlier ranking.
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 3), ElementsAre(2, 1, 0));
}

TEST(IdentifyTagged, FindsEachFingerAndNoStranger) {
    constexpr int kCount = 14;
    Bytes gallery = inventedGallery(kCount);
    for (int finger = 0; finger < kCount; ++finger) {
        std::array<uint16_t, kCount> order{};
        EXPECT_EQ(DevAlgPrescreenTagged(invented(finger).data(), gallery.data(), kCount, order.data()), 1);
        EXPECT_EQ(order[0], finger);
        EXPECT_EQ(DevAlgIdentifyTagged(invented(finger).data(), gallery.data(), kCount, 1), finger);
    }
    // Finger 14 was never enrolled. The next two searches pass a count of 1, so finger 1 is not
    // found although its template lies second in the buffer.
    EXPECT_EQ(DevAlgIdentifyTagged(invented(kCount).data(), gallery.data(), kCount, 1), kNotIdentified);
    EXPECT_EQ(DevAlgIdentifyTagged(invented(0).data(), gallery.data(), 1, 1), 0);
    EXPECT_EQ(DevAlgIdentifyTagged(invented(1).data(), gallery.data(), 1, 1), kNotIdentified);

    // Overwriting the first byte of template 0 spoils that record. Finger 0 must then be reported
    // as unknown, not as one of the thirteen that remain.
    gallery[0] = 'B';
    EXPECT_EQ(DevAlgIdentifyTagged(invented(0).data(), gallery.data(), kCount, 1), kNotIdentified);
}

TEST(IdentifyTagged, RefusesWhatItCannotSearch) {
    const Bytes tpl = invented(0);
    // There is room for one index and the buffer holds one template, so the calls with a wrong
    // count must refuse before they read or write by it.
    uint16_t order = 0;
    EXPECT_EQ(DevAlgIdentifyTagged(tpl.data(), tpl.data(), 0, 1), kSearchNotStarted);
    EXPECT_EQ(DevAlgIdentifyTagged(nullptr, tpl.data(), 1, 1), kSearchNotStarted);
    // An empty gallery counts as a success for the prescreen, while the search above reports that
    // it did not start.
    EXPECT_EQ(DevAlgPrescreenTagged(tpl.data(), tpl.data(), 0, &order), 1);
    EXPECT_EQ(DevAlgPrescreenTagged(tpl.data(), tpl.data(), -1, &order), 0);
    // An order entry has 16 bits, which can number 65536 templates, so 65537 is the first count
    // that does not fit.
    EXPECT_EQ(DevAlgPrescreenTagged(tpl.data(), tpl.data(), 65537, &order), 0);
}

TEST(IdentifyTagged, LackOfMemoryIsNeverTakenForAStranger) {
    const Bytes gallery = inventedGallery(3);
    const Bytes probe = invented(2);
    std::vector<int> codes;
    support::failEachAllocation([&] { return DevAlgIdentifyTagged(probe.data(), gallery.data(), 3, 1); },
                                [&](int code) { codes.push_back(code); });
    // The codes are listed in the order of the failing allocations. None is kNotIdentified, so a
    // caller can tell a search that broke off from one that found nobody.
    EXPECT_THAT(codes, ElementsAre(kOutOfMemory, kSearchNotStarted, kOutOfMemory));

    std::array<uint16_t, 3> order{};
    support::failEachAllocation(
        [&] { return DevAlgPrescreenTagged(probe.data(), gallery.data(), 3, order.data()); },
        [](int code) { EXPECT_EQ(code, 0); });
}

/// Enrols impression 1 of each finger and returns how many other impressions are found. None may be taken for
/// another finger.
int countIdentified(const std::vector<host::Print>& prints) {
    Bytes gallery;
    // Runs parallel to the gallery: entry i names the finger of template i, so both must grow
    // together.
    std::vector<std::string_view> fingers;
    for (const host::Print& print : prints) {
        if (!print.name.ends_with("_1")) continue;
        enrol(gallery, support::taggedTplOf(print));
        fingers.push_back(host::fingerOf(print.name));
    }

    int identified = 0;
    for (const host::Print& print : prints) {
        if (print.name.ends_with("_1")) continue;
        const int index = DevAlgIdentifyTagged(support::taggedTplOf(print).data(), gallery.data(),
                                               static_cast<int>(fingers.size()), 1);
        // A miss merely lowers the count, whereas a wrong name fails the test below. There, at()
        // throws for an index outside the enrolled fingers, so such a code cannot count as a find.
        if (index == kNotIdentified) continue;
        EXPECT_EQ(fingers.at(index), host::fingerOf(print.name));
        ++identified;
    }
    return identified;
}

TEST(IdentifyTagged, FindsSyntheticFingersFromTheirImages) {
    // Six fingers with three impressions each leave two searches per finger after enrolment, so 12
    // means that none was missed.
    EXPECT_EQ(countIdentified(host::syntheticPrints(6, 3)), 12);
}

using IdentifyTaggedRealPrints = support::SharedDataTest;

TEST_F(IdentifyTaggedRealPrints, FindsNearlyAllOf70AndNamesNoWrongFinger) {
    const int identified = countIdentified(support::realPrints("fvc2002-db1"));
    RecordProperty("identified", identified);
    // Three of the 70 may be missed. A wrong name is not tolerated at all, since countIdentified
    // fails on it.
    EXPECT_GE(identified, 67);
}

}  // namespace

}  // namespace primary
