/*
 * Tests the second engine's extractor from Init through SetImage to the extraction and quality
 * calls. Synthetic fingers and painted ridge patterns give images whose minutiae are known or can
 * be compared between runs. Several tests deal with state: an extraction uses up the image, an
 * earlier image must not influence a later result, and a failed allocation must not spoil the
 * object. Others cover masks, the cropping of large images, and supplied enhanced images. The last
 * one compares totals over real prints with stored reference records.
 */
#include "second_engine/extraction/extractor.h"

#include <gmock/gmock.h>

#include "host/files.h"
#include "host/synthetic_finger.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "tests/support/allocations.h"
#include "tests/support/canvas.h"
#include "tests/support/second_engine.h"
#include "tests/support/shared_data.h"

namespace tevKNL {
namespace {

using imgStd::Point;
using support::Canvas;
using support::codeThrownBy;

// Copies the pixels into a canvas of the same size, so the result does not depend on the print
// staying alive.
Canvas canvasOf(const host::Print& print) {
    return Canvas{print.height, print.width}.paste({print.pixels.data(), print.height, print.width}, {});
}

Canvas finger(int number) { return canvasOf(host::syntheticPrint(number, 1)); }

TevExtractArgs argsFor(const Canvas& image) {
    return {.imageWidth = static_cast<uint32_t>(image.cols()),
            .imageHeight = static_cast<uint32_t>(image.rows())};
}

/// An extractor that has been given its image.
struct Loaded : CTevFtrExtract {
    // Init has to come first: it drops an image that was set before, and SetImage needs the sizes
    // it stores.
    explicit Loaded(const Canvas& image, const uint8_t* mask = nullptr) {
        Init(argsFor(image));
        SetImage(image.data(), 0, mask);
    }
};

FtrRecord extract(const Canvas& image, const uint8_t* mask = nullptr) {
    FtrRecord record;
    EXPECT_EQ(Loaded(image, mask).FtrExtract(&record), 0);
    return record;
}

int qualityOf(const Canvas& image) {
    uint8_t quality = 0;
    EXPECT_EQ(Loaded{image}.GetQuality(&quality), 0);
    return quality;
}

/// How many minutiae of `record` have one of their type and direction in `other`, `shift` further on.
int countFoundIn(const FtrRecord& record, const FtrRecord& other, Point shift = {}) {
    // Positions may differ by 3 pixels on each axis and directions by 8 steps. Several minutiae of
    // `record` may find the same partner, so the result counts those of `record` and not pairs.
    return static_cast<int>(std::ranges::count_if(record.usedMinutiae(), [&](const FtrMinu& a) {
        return std::ranges::any_of(other.usedMinutiae(), [&](const FtrMinu& b) {
            return std::abs(a.x + shift.x - b.x) <= 3 && std::abs(a.y + shift.y - b.y) <= 3 &&
                   a.type == b.type && imgStd::directionDistance(a.direction, b.direction) <= 8;
        });
    }));
}

/// Level ridges with one more to the right of (100, 100) than to the left. `phase` decides whether the new
/// ridge starts in a valley or branches off another.
Canvas ridgesWithOneMinutia(double phase) {
    return Canvas::painted(200, 200, [&](int y, int x) {
        // The first term repeats every 9 rows. The arctangent adds a full turn on the way round
        // (100, 100), which is exactly one more period of the cosine and so one more ridge on one
        // side.
        return 128 +
               100 * std::cos(2 * std::numbers::pi * (y - 100) / 9 + std::atan2(y - 100, x - 100) + phase);
    });
}

TEST(SecondExtractor, AcceptsSidesFrom75To2048AndAllocatesNothingForThem) {
    const Canvas image = finger(1);
    Loaded loaded{image};
    for (const TevExtractArgs& args : {TevExtractArgs{.imageWidth = 74},
                                       {.imageWidth = 2049},
                                       {.imageHeight = 74},
                                       {.imageHeight = 2049}}) {
        // The sides that an entry does not name keep their defaults, so the one that is named
        // causes the refusal.
        EXPECT_EQ(codeThrownBy([&] { loaded.Init(args); }), 20);
    }
    FtrRecord record;
    // The image set before the refused calls is still there, although a successful Init would have
    // dropped it.
    loaded.FtrExtract(&record);
    EXPECT_EQ(record, extract(image)) << "refused arguments change nothing";

    const support::AllocationWatch watch;
    CTevFtrExtract extractor;
    extractor.Init({.imageWidth = 75, .imageHeight = 2048});
    EXPECT_EQ(watch.allocations(), 0U);
    std::array<int32_t, 4> bounds{};
    // Of the 2048 rows, 1024 are in the region, while the 75 columns are all kept.
    extractor.GetROIBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    EXPECT_THAT(bounds, testing::ElementsAre(0, 1024, 0, 75));
}

// Goes through the ways in which an extractor loses its image: a finished extraction, a new Init,
// ResetPools, calls refused for a null pointer, and Reset. Afterwards FtrExtract must throw code 1
// rather than read the old pixels.
TEST(SecondExtractor, NeverWorksOnAnImageThatIsGone) {
    const Canvas image{100, 100};
    FtrRecord record;
    const std::function<void(CTevFtrExtract&)> waysToLoseIt[] = {
        [&](CTevFtrExtract& extractor) { extractor.FtrExtract(&record); },
        [&](CTevFtrExtract& extractor) { extractor.Init(argsFor(image)); },
        [&](CTevFtrExtract& extractor) { extractor.ResetPools(); },
        [&](CTevFtrExtract& extractor) {
            EXPECT_EQ(codeThrownBy([&] { extractor.SetImage(nullptr, 0, nullptr); }), 1);
        },
        [&](CTevFtrExtract& extractor) {
            EXPECT_EQ(codeThrownBy([&] { extractor.FtrExtractFromEnh(&record, image.data(), nullptr); }), 1);
        },
        [&](CTevFtrExtract& extractor) {
            // Reset also forgets the sizes, so SetImage is refused with 20 until the next Init.
            extractor.Reset();
            EXPECT_EQ(codeThrownBy([&] { extractor.SetImage(image.data(), 0, nullptr); }), 20);
        },
    };
    for (const auto& lose : waysToLoseIt) {
        Loaded extractor{image};
        lose(extractor);
        EXPECT_EQ(codeThrownBy([&] { extractor.FtrExtract(&record); }), 1);
    }
}

TEST(SecondExtractor, WritesOnlyTheHeaderForABlankImage) {
    const Canvas blank{75, 90, 200};
    CTevFtrExtract extractor;
    extractor.Init({.dataType = 9,
                    .impressionType = 3,
                    .imageWidth = 90,
                    .imageHeight = 75,
                    .xResolution = 400,
                    .yResolution = 600});
    extractor.SetImage(blank.data(), 6, nullptr);
    // Starts from a record full of minutiae, so any that the blank image fails to clear would show
    // up in the comparison.
    FtrRecord record = extract(finger(1));
    extractor.FtrExtract(&record);

    FtrRecord expected;
    // The sizes, resolutions and types come from Init and the finger position from SetImage. A
    // blank image still gets a level of 4 and a quality of 10.
    expected.header = {.level = 4,
                       .width = 90,
                       .height = 75,
                       .xRes = 400,
                       .yRes = 600,
                       .dataType = 9,
                       .impressionType = 3,
                       .fingerPosition = 6,
                       .quality = 10};
    EXPECT_EQ(record, expected);
}

TEST(SecondExtractor, FindsTheOneMinutiaOfARidgePatternInEveryPipeline) {
    const Canvas level{200, 200, 0};
    const std::function<void(Loaded&, const Canvas&, FtrRecord*)> pipelines[] = {
        [&](Loaded& e, const Canvas&, FtrRecord* out) { e.FtrExtract(out); },
        [&](Loaded& e, const Canvas&, FtrRecord* out) { e.FtrExtractFast(out, 0); },
        [&](Loaded& e, const Canvas& image, FtrRecord* out) {
            e.FtrExtractWithEnh(out, image.data(), level.data());
        },
        [&](Loaded& e, const Canvas& image, FtrRecord* out) {
            e.FtrExtractFromEnh(out, image.data(), level.data());
        },
    };
    // Left of the centre on row 100 the arctangent is pi, to the right it is 0. Phase pi therefore
    // gives 228 on the left and 28 on the right: a dark ridge begins in a light valley. Phase 0
    // gives the reverse, a ridge that splits around a new valley.
    for (const auto& [phase, type] :
         {std::pair{std::numbers::pi, FtrMinu::kEnding}, {0, FtrMinu::kBifurcation}}) {
        const Canvas image = ridgesWithOneMinutia(phase);
        for (const auto& pipeline : pipelines) {
            SCOPED_TRACE(testing::Message()
                         << "type " << int{type} << ", pipeline " << &pipeline - pipelines);
            Loaded extractor{image};
            FtrRecord record;
            pipeline(extractor, image, &record);
            ASSERT_EQ(record.header.minuCount, 1);
            const FtrMinu minutia = record.minutiae[0];
            EXPECT_EQ(minutia.type, type);
            // The point may slip by 6 pixels along the ridges but just 2 across them, which is
            // less than a quarter of the 9 rows between ridges.
            EXPECT_NEAR(minutia.x, 100, 6);
            EXPECT_NEAR(minutia.y, 100, 2);
            EXPECT_NEAR(minutia.direction, 60, 4);
        }
    }
}

TEST(SecondExtractor, FindsNoMinutiaeInUnbrokenRidges) {
    // An unbroken grating has no true minutiae, so anything reported would come from the image
    // border or from the handling of slanted ridges.
    for (const int orientation : {0, 17, 30, 60, 119}) {
        EXPECT_EQ(extract(Canvas::grating(150, 160, orientation, 8)).header.minuCount, 0) << orientation;
    }
}

TEST(SecondExtractor, FastMovesTheRowsOnlyForAPositiveOddFlag) {
    const Canvas image = finger(2);
    const auto fast = [](const Canvas& source, int flag) {
        FtrRecord record;
        Loaded{source}.FtrExtractFast(&record, flag);
        return record;
    };
    const FtrRecord full = extract(image);
    // The image one pixel further right, with its first column kept. FtrExtract itself works on
    // rows moved like this, so fast extraction equals it either with a flag that moves them, such
    // as 3, or on this canvas with one that does not. The flag 2 is positive but even, and -1 is
    // odd but negative.
    const Canvas moved = Canvas{image}.paste(image.window({}, image.rows(), image.cols() - 1), {1, 0});
    EXPECT_EQ(fast(image, 3), full);
    EXPECT_NE(fast(image, 2), full);
    EXPECT_EQ(fast(moved, 2), full);
    EXPECT_EQ(fast(moved, -1), full);
}

TEST(SecondExtractor, SuppliedImagesDecideTheMinutiae) {
    const Canvas plain = Canvas::grating(200, 200, 0, 9);
    const Canvas enhanced = ridgesWithOneMinutia(0);
    const Canvas level{200, 200, 0};
    // A single pixel of 128 at the minutia marks background in the orientation image, which is
    // enough to drop the minutia.
    const Canvas backgroundNearby = Canvas{level}.fill({100, 100, 101, 101}, 128);
    FtrRecord record;
    // The image that was set is a plain grating without minutiae, so the one that is found comes
    // from the supplied image.
    for (const auto run : {&CTevFtrExtract::FtrExtractWithEnh, &CTevFtrExtract::FtrExtractFromEnh}) {
        (Loaded{plain}.*run)(&record, enhanced.data(), level.data());
        EXPECT_EQ(record.header.minuCount, 1);
        (Loaded{plain}.*run)(&record, enhanced.data(), backgroundNearby.data());
        EXPECT_EQ(record.header.minuCount, 0);
    }

    // The ridge widths come from the image that was set, of which a blank one has none, or from the other.
    const Canvas blank{200, 200, 255};
    // FtrExtractWithEnh takes the widths from the blank image and finds nothing; FtrExtractFromEnh
    // takes them from the enhanced one and still finds the minutia.
    Loaded{blank}.FtrExtractWithEnh(&record, enhanced.data(), level.data());
    EXPECT_EQ(record.header.minuCount, 0);
    Loaded{blank}.FtrExtractFromEnh(&record, enhanced.data(), level.data());
    EXPECT_EQ(record.header.minuCount, 1);
}

TEST(SecondExtractor, AResultDoesNotDependOnEarlierImages) {
    const Canvas image = finger(1);
    const Canvas earlier = finger(2);
    const Canvas orientation{image.rows(), image.cols(), 10};
    const std::function<void(CTevFtrExtract&, FtrRecord*)> operations[] = {
        [&](CTevFtrExtract& e, FtrRecord* out) { e.FtrExtract(out); },
        [&](CTevFtrExtract& e, FtrRecord* out) { e.GetQuality(&out->header.quality); },
        [&](CTevFtrExtract& e, FtrRecord* out) {
            e.FtrExtractWithEnh(out, image.data(), orientation.data());
        },
        [&](CTevFtrExtract& e, FtrRecord* out) {
            e.FtrExtractFromEnh(out, image.data(), orientation.data());
        },
    };
    // Runs each operation on a new extractor and on one that has already extracted another finger,
    // and expects equal records.
    for (const auto& operation : operations) {
        FtrRecord expected;
        Loaded fresh{image};
        operation(fresh, &expected);

        FtrRecord other;
        // The earlier image doubles as its own mask, so a mask left behind would also change the
        // second result. The null mask in the next SetImage has to remove it.
        Loaded used{earlier, earlier.data()};
        used.FtrExtract(&other);
        used.SetImage(image.data(), 0, nullptr);
        FtrRecord record;
        operation(used, &record);
        EXPECT_EQ(record, expected) << &operation - operations;
    }
}

TEST(SecondExtractor, WorksAgainAfterAnyAllocationFails) {
    // Cuts 80 x 80 pixels around the centre, just above the smallest side of 75, which puts the
    // minutia at (40, 40).
    const Canvas image = ridgesWithOneMinutia(0).window({60, 60}, 80, 80);
    const FtrRecord expected = extract(image);
    ASSERT_EQ(expected.header.minuCount, 1);

    CTevFtrExtract extractor;
    const auto run = [&] {
        FtrRecord record;
        extractor.SetImage(image.data(), 0, nullptr);
        extractor.FtrExtract(&record);
        return record;
    };
    support::failEachAllocation(
        [&] {
            // Outside the try block, as Init makes no allocation that could fail.
            extractor.Init(argsFor(image));
            try {
                return run() == expected;
            } catch (const std::bad_alloc&) {
                // Running out of memory is an accepted outcome. What must not happen is a run that
                // ends normally with a wrong record, which makes the result false.
                return true;
            }
        },
        [&](bool failedOrRight) {
            EXPECT_TRUE(failedOrRight);
            // No new Init here: the extractor that just failed must work with another SetImage
            // alone.
            EXPECT_EQ(run(), expected);
        });
}

TEST(SecondExtractor, AMaskHidesMinutiae) {
    const Canvas image = finger(3);
    // The mask is 1 for x below 150 and 0 to the right of it.
    const Canvas leftHalf = Canvas{image.rows(), image.cols()}.fill({0, 0, 150, image.rows()}, 1);
    const FtrRecord whole = extract(image);
    const FtrRecord masked = extract(image, leftHalf.data());
    const auto isLeft = [](const FtrMinu& minutia) { return minutia.x < 150; };
    EXPECT_TRUE(std::ranges::all_of(masked.usedMinutiae(), isLeft));
    // Makes sure that the unmasked print has minutiae on the right, without which the check above
    // would prove nothing.
    EXPECT_FALSE(std::ranges::all_of(whole.usedMinutiae(), isLeft));
    EXPECT_GT(masked.header.minuCount, 5);
    // The minutiae of the whole print that the masked one still has are as many as the left half
    // holds, so the edge of the mask costs none of them.
    EXPECT_EQ(countFoundIn(whole, masked), std::ranges::count_if(whole.usedMinutiae(), isLeft));
}

TEST(SecondExtractor, FindsTheFingerInAnImageAboveTheWorkSize) {
    const Canvas print = finger(4);
    const Point corner{900, 1101};
    const Canvas large = Canvas{1500, 1400, print[0][0]}.paste(print, corner);
    // The print covers x from 900 to 1200 and y from 1101 to 1461, and the mask holds 3 there. The
    // second fill overwrites the first where the two overlap.
    const Canvas mask =
        Canvas{1500, 1400}.fill({700, 1000, 1001, 1500}, 1).fill({corner.x, corner.y, 1200, 1461}, 3);
    const FtrRecord alone = extract(print);
    ASSERT_GT(alone.header.minuCount, 15);

    // Some contrast away from the finger, without which the histogram is that of a blank image.
    const Canvas shaded = Canvas{large}.fill({0, 0, 500, 1500}, 120);
    for (const FtrRecord& record : {extract(large, mask.data()), extract(shaded)}) {
        // Minutiae are relative to the crop. Centred on the finger it would run past the image, so
        // it ends up against the far corner, near 1400 - 1024 = 376 and 1500 - 1024 = 476. The
        // header still gives the full width.
        const Point origin{record.header.cropX, record.header.cropY};
        EXPECT_EQ(record.header.width, 1400);
        EXPECT_NEAR(origin.x, 376, 6);
        EXPECT_NEAR(origin.y, 476, 6);
        // A minutia of the print alone moves by the print's corner less the crop's origin, about
        // (524, 625). Three quarters must be found again, as the surroundings of the print are not
        // the same.
        EXPECT_GE(countFoundIn(alone, record, corner - origin), alone.header.minuCount * 3 / 4);
    }
}

TEST(SecondExtractor, CropsOnlyAbove1024Pixels) {
    // Only the search for a finger refuses a blank image.
    EXPECT_EQ(codeThrownBy([] { Loaded{Canvas{1024, 1024, 200}}; }), 0);
    // One column more than 1024 starts the search for a finger, so giving the blank image to the
    // extractor already throws 3.
    EXPECT_EQ(codeThrownBy([] { Loaded{Canvas{1024, 1025, 200}}; }), 3);
}

TEST(SecondExtractor, RatesClearRidgesAboveNoisyOnes) {
    const Canvas clear = Canvas::grating(255, 255, 20, 9);
    const Canvas noise = Canvas::noise(255, 255, 1);
    // One part ridges to four parts noise, which must still rate above the 10 that an image
    // without a finger gets.
    const Canvas noisy =
        Canvas::painted(255, 255, [&](int y, int x) { return (clear[y][x] + 4 * noise[y][x]) / 5; });
    EXPECT_GT(qualityOf(clear), qualityOf(noisy));
    EXPECT_GT(qualityOf(noisy), 10);

    EXPECT_EQ(qualityOf(clear.window({}, 100, 255)), 1) << "too small a finger";
    EXPECT_EQ(qualityOf(Canvas{255, 100, 200}), 10) << "no finger at all";
    // With both sides at 254 the call throws instead of rating, whereas the 100 rows of 255 pixels
    // above still get a quality.
    EXPECT_EQ(codeThrownBy([&] { qualityOf(clear.window({}, 254, 254)); }), 3);
}

TEST(SecondExtractor, SumsTheLaplacianOfTheInnerPixels) {
    uint32_t sum = 99;
    // The pixel of 10 gives 4 * 10 at its own place and 10 at each of its four neighbours. Those
    // have the opposite sign, so the sum must be of absolute values. The 3 lies on the left
    // border, where no Laplacian is taken, and counts once through its inner neighbour. The total
    // is 40 + 40 + 3 = 83, and the 99 is overwritten.
    Loaded{Canvas{75, 75}.fill({30, 30, 31, 31}, 10).fill({0, 5, 1, 6}, 3)}.laplaceSum(&sum);
    EXPECT_EQ(sum, 40U + 4 * 10 + 3);
}

class SecondExtractorOnRealPrints : public support::SharedDataTest,
                                    public testing::WithParamInterface<const char*> {};

/// The records of the cross-check were made with slightly different filter tables, but the quality is decided
/// before those are used.
TEST_P(SecondExtractorOnRealPrints, AgreesWithTheCrossCheck) {
    int found = 0;
    int expected = 0;
    int shared = 0;
    for (const host::Print& print : support::realPrints(GetParam())) {
        const FtrRecord record = extract(canvasOf(print));
        const common::Bytes iso =
            host::readFile(support::crossCheckFolder("second", GetParam()) / (print.name + ".iso"));
        FtrRecord reference;
        readIsoRecord(iso, reference);
        // An ISO record has a header of 24 bytes, followed by the finger position, the view and
        // impression byte, and the quality at 26. This has to agree exactly for each print.
        EXPECT_EQ(record.header.quality, iso.at(26)) << print.name;
        // A print with more than 75 minutiae counts as 75 here, so 90 found add 75 to the sum.
        found += std::min<int>(record.header.minuCount, 75);
        expected += reference.header.minuCount;
        // Looks for the reference minutiae in the new record and not the other way round, so extra
        // minutiae cannot replace missing ones.
        shared += countFoundIn(reference, record);
    }
    // Both limits apply to the sums over the whole set: with 1000 expected minutiae, 980 to 1020
    // may be found and more than 970 must be shared. A single print may differ by more.
    EXPECT_NEAR(found, expected, 0.02 * expected);
    EXPECT_GT(shared, 0.97 * expected);
}

INSTANTIATE_TEST_SUITE_P(, SecondExtractorOnRealPrints,
                         testing::Values("fvc2002-db1", "fvc2002-db2", "fvc2002-db3"));

}  // namespace
}  // namespace tevKNL
