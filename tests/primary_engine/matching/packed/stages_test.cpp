/*
 * Tests the stages of the matcher one at a time: list similarity, transforms, pair tables and
 * their buckets, the rotation estimate, the cut to the overlap and the class filter. The inputs
 * are small and made by hand, so that limits, rounding and wrapping show in exact numbers. The
 * similarity is the exception: random crowds compare it with a plain version written out here.
 * Pair tables are built from minutia lists first, since both the bucket index and the overlap step
 * work on them.
 */
#include <random>

#include <gmock/gmock.h>

#include "primary_engine/matching/packed/core_alignment.h"
#include "primary_engine/matching/packed/list_comparison.h"
#include "primary_engine/matching/packed/pair_vote.h"
#include "primary_engine/matching/packed/prefilters.h"
#include "primary_engine/matching/packed/transform_estimate.h"
#include "tests/support/tagged_sets.h"

namespace primary::packed {
namespace {

using support::inventedSet;
using support::minuListOf;
using support::taggedCore;
using support::taggedDelta;
using support::taggedMinu;

// Reference for minuListSimilarity. The two lists must hold at least two minutiae together, or the
// last line would divide by zero.
int plainSimilarity(const MinuList& first, const MinuList& second) {
    int points = 0;
    for (const TaggedMinu& a : first) {
        // 35 stands for no partner and earns no points. The window allows sums up to 16 + 16 + 10
        // = 42, but min() keeps 35, so points never go negative.
        int misfit = 35;
        for (const TaggedMinu& b : second) {
            const int dx = std::abs(a.x - b.x);
            const int dy = std::abs(a.y - b.y);
            const int turn = dirDiff(a.dir, b.dir);
            // The first partner with a misfit below 20 ends the choice, even if a better one
            // follows, so the order of the second list matters. A partner off by 3, 4 and 2 has
            // misfit 9 and earns 26 points.
            if (misfit >= 20 && dx < 17 && dy < 17 && turn < 11) misfit = std::min(misfit, dx + dy + turn);
        }
        points += 35 - misfit;
    }
    return points * 100 / ((first.size() + second.size()) / 2);
}

// Crowds about the origin and one period of the bands away, with directions about the seam.
TEST(PackedStages, SimilarityEqualsItsPlainDefinition) {
    // The fixed seed gives the same crowds in every run, so a failing round can be repeated.
    std::mt19937 random{1};
    // Gives whole numbers from -reach to reach. A reach of 1 takes the remainders 0, 1 and 2 to
    // -1, 0 and 1.
    const auto about = [&](int reach) { return static_cast<int>(random() % (2 * reach + 1)) - reach; };
    const auto crowd = [&] {
        MinuList list;
        // The count starts between 1 and 49 and runs down to 0, so a crowd has 2 to 50 minutiae
        // and is never empty.
        for (int count = 25 + about(24); count >= 0; --count) {
            list.append(taggedMinu(about(30) + 512 * about(1), about(30), wrapDir(about(20))));
        }
        return list;
    };
    for (int round = 0; round < 1000; ++round) {
        const MinuList first = crowd();
        const MinuList second = crowd();
        ASSERT_EQ(minuListSimilarity(first, second), plainSimilarity(first, second)) << round;
    }
    // Empty lists are tested apart, because the plain version cannot divide by their mean size.
    EXPECT_EQ(minuListSimilarity({}, {}), 0);
}

TEST(PackedStages, TheTransformsRoundEachInItsOwnWay) {
    // (30, -7) turned by 30 degrees is (29.48, 8.94), of 25.98 + 3.50 and 15.00 - 6.06 in the tables' values.
    const Transform transform{{100, 100}, 20, {1000, 2000}};
    // Around the centre (100, 100) the first minutia is (30, -7). Turned and shifted it comes to
    // about (1129.48, 2108.94), and its direction 230 + 20 wraps at 240 to 10.
    TaggedFtrSet set;
    set.minu = minuListOf({taggedMinu(130, 93, 230), taggedMinu(70, 107, 0)});
    set.singular = {2, {taggedCore(130, 93, 230), taggedDelta(70, 107)}};

    EXPECT_THAT(moved(set.minu, transform).records,
                testing::IsSupersetOf({taggedMinu(1129, 2109, 10), taggedMinu(1070, 2091, 20)}));

    // Copied before `set` is turned below, so both ways start from the same points.
    TaggedFtrSet other = set;
    rotateMinuListTrunc(other.minu, transform);
    rotateSgList(other.singular, transform);
    // For the same y of 2108.94, moved() gives 2109, this function 2108 and rotateTaggedFtrSet
    // 2107. A core likewise gets 2109 or 2107 depending on the function, so none can stand in for
    // another without changing results.
    EXPECT_EQ(other.minu[0], taggedMinu(1129, 2108, 10));
    EXPECT_EQ(other.singular.sp[0], taggedCore(1129, 2109, 10));
    EXPECT_EQ(other.singular.sp[1], taggedDelta(1070, 2091));

    rotateTaggedFtrSet(set, transform);
    EXPECT_EQ(set.minu[0], taggedMinu(1129, 2107, 10));
    EXPECT_EQ(set.singular.sp[0], taggedCore(1129, 2107, 10));
}

TEST(PackedStages, TablesAndBucketsStopAtTheirLimits) {
    // Along a line, minutiae that face each other give equal angles, so each such pair is listed twice.
    MinuList line;
    // The first fourteen stand at x 0 to 13 and face 0. The others begin at x 114 and face 120,
    // half a turn, so the two groups look at each other.
    for (int i = 0; i < MinuList::kCapacity; ++i)
        line.append(taggedMinu(i < 14 ? i : 100 + i, 0, i < 14 ? 0 : 120));
    // A quarter turn takes this one out of the facing arrangement.
    line[14].dir = 60;

    TaggedPairTable table;
    buildSecondPairTable(line, table);
    // The two builders have limits of their own, 500 records here and 600 below, and a full list
    // reaches both.
    EXPECT_EQ(table.size(), 500);

    buildFirstPairTable(line, 200, table);
    EXPECT_EQ(table.size(), 600);
    PairBucketIndex index;
    index.build(table);
    const auto bucket = index.buckets(0, 1);
    // An assertion, because front() and back() must not be called on an empty bucket. Records come
    // out newest first, from 18 down to 0.
    ASSERT_EQ(bucket.size(), 19U);
    EXPECT_EQ(bucket.front().record, 18);
    EXPECT_EQ(bucket.back().record, 0);
}

TEST(PackedStages, RotationIsTheMiddleOfThePeak) {
    struct Case {
        std::vector<std::pair<int, uint32_t>> votes;
        int rotation;
    };
    // Bins 239 and 1 have their middle at 0, across the seam, where a plain mean would give 120.
    // Of two separate peaks the heavier wins, even by 100 to 99. A lone weight of 20 at bin 50
    // does not carry the result there.
    for (const Case& c : std::vector<Case>{{{{0, 100}}, 0},
                                           {{{239, 100}, {1, 100}}, 0},
                                           {{{238, 100}}, 238},
                                           {{{50, 100}, {150, 99}}, 50},
                                           {{{50, 20}}, 230},
                                           {{{220, 30000}}, 220}}) {
        RotationHistogram histogram{};
        for (const auto& [bin, weight] : c.votes) histogram[bin] = weight;
        PassSide side;
        EXPECT_EQ(estimateRotation({}, histogram, side), c.rotation);
    }
}

TEST(PackedStages, AnOverlapWithoutPairsEmptiesTheTable) {
    TaggedFtrSet first = inventedSet(1);
    PassSide second;
    second.set = first;
    buildSecondPairTable(second.set.minu, second.table);
    // Keeps the layout of the first print's grid but blanks its cells, so the prints have no area
    // in common. The step then returns false and must leave the 30 minutiae alone.
    TaggedGrid laid = first.grid;
    laid.ortGrid.fill(TaggedGrid::kNone);
    EXPECT_FALSE(restrictToOverlap({}, laid, first, second));
    EXPECT_EQ(first.minu.size(), 30);

    laid.ortGrid[0] = 40;
    // One filled cell is enough for true, although no minutia survives in either print. A true
    // result therefore does not promise that anything is left to compare.
    EXPECT_TRUE(restrictToOverlap({}, laid, first, second));
    EXPECT_TRUE(first.minu.empty() && second.set.minu.empty() && second.table.empty());
}

/// A print of class `code` whose reference points 0 and 1 lie at (0, 0) and (0, `refSpan`).
TaggedFtrSet pattern(int code, std::initializer_list<TaggedSgPoint> points = {}, int quality = 50,
                     int refSpan = 46) {
    TaggedFtrSet set;
    set.patternClass = static_cast<uint8_t>(code);
    set.minu.meanQuality = static_cast<uint8_t>(quality);
    set.refY[1] = static_cast<uint16_t>(refSpan);
    for (const TaggedSgPoint& point : points) set.singular.append(point);
    return set;
}

TEST(PackedStages, ClassesAreCompatibleInEitherOrder) {
    // Rows with these test the distance between the cores. Against class 8 with a core at 100,
    // class 1 needs 60 and class 0 needs 95, or 64 if the other print has a `refSpan` of 45.
    const auto twoCores = [](int code, int span) {
        return pattern(code, {taggedCore(0, 0), taggedCore(span, 0)});
    };
    // Reference point 0 is the origin, so `toRef` is the distance of the core from it. Class 1
    // goes with class 6 up to 70 and not at 71.
    const auto oneCore = [](int code, int toRef, int quality = 50, int refSpan = 46) {
        return pattern(code, {taggedCore(toRef, 0)}, quality, refSpan);
    };
    // The delta lies on either side of an equal core. Class 4 accepts the one with the larger x
    // and class 5 the other.
    const TaggedFtrSet deltaRight = pattern(7, {taggedCore(100, 100, 60), taggedDelta(150, 200)});
    const TaggedFtrSet deltaLeft = pattern(7, {taggedCore(100, 100, 60), taggedDelta(50, 200)});
    struct Case {
        TaggedFtrSet first;
        TaggedFtrSet second;
        bool compatible;
    };
    int number = 0;
    // Poor quality excuses classes 4 and 5 at 35 and 39, but not at 35 and 40. The default
    // `refSpan` of 46 is one too many for class 0 against class 4, which passes at 45.
    for (const Case& c : std::vector<Case>{{pattern(4, {}, 0), pattern(4), true},
                                           {pattern(3, {}, 0), pattern(4), false},
                                           {pattern(4, {}, 35), pattern(5, {}, 39), true},
                                           {pattern(4, {}, 35), pattern(5, {}, 40), false},
                                           {pattern(3), pattern(6), true},
                                           {pattern(0), pattern(3), true},
                                           {pattern(5), pattern(6), false},
                                           {pattern(6), pattern(7), false},
                                           {pattern(6), pattern(8), true},
                                           {pattern(4), deltaRight, true},
                                           {pattern(4), deltaLeft, false},
                                           {pattern(5), deltaRight, false},
                                           {pattern(5), deltaLeft, true},
                                           {pattern(5), pattern(7, {taggedDelta(1, 1)}), true},
                                           {pattern(2), pattern(5), true},
                                           {pattern(2), pattern(6), false},
                                           {pattern(0), pattern(9), true},
                                           {twoCores(1, 60), oneCore(8, 100), true},
                                           {twoCores(1, 59), oneCore(8, 100), false},
                                           {twoCores(1, 59), oneCore(8, 100, 35), true},
                                           {twoCores(0, 95), oneCore(8, 100), true},
                                           {twoCores(0, 94), oneCore(8, 100), false},
                                           {twoCores(0, 64), oneCore(8, 100, 50, 45), true},
                                           {twoCores(0, 63), oneCore(8, 100, 50, 45), false},
                                           {pattern(0), pattern(4, {}, 50, 45), true},
                                           {pattern(0), pattern(4), false},
                                           {pattern(0), pattern(6, {}, 50, 45), false},
                                           {pattern(1), oneCore(6, 70), true},
                                           {pattern(1), oneCore(6, 71), false},
                                           {pattern(1), pattern(6), true},
                                           {twoCores(0, 100), twoCores(2, 45), true},
                                           {twoCores(0, 100), twoCores(2, 44), false},
                                           {twoCores(1, 100), oneCore(0, 0), true},
                                           {twoCores(1, 100), oneCore(2, 0), true},
                                           {oneCore(1, 0), twoCores(2, 100), false}}) {
        EXPECT_EQ(classCompatible(c.first, c.second), c.compatible) << number;
        // The rows give each pair in one order, so the swapped call shows that the answer does not
        // depend on which print comes first.
        EXPECT_EQ(classCompatible(c.second, c.first), c.compatible) << number;
        ++number;
    }
}

}  // namespace

}  // namespace primary::packed
