/*
 * Checks the image quality scores on noise, flat pictures and synthetic fingers, from empty images
 * up to more than 2000 pixels a side. The noise and tiledFinger helpers build the inputs, and the
 * scores are compared with each other instead of with fixed values, apart from limits such as
 * 0..100. The variant for large images answers -1 below 2000 pixels a side and otherwise falls
 * under the plain score when ridges fill only part of the picture. The last test repeats each
 * scoring call with one allocation after another failing.
 */
#include "primary_engine/extraction/quality.h"

#include <random>

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "host/synthetic_finger.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/block_activity.h"
#include "tests/support/allocations.h"

namespace primary {
namespace {

using common::Bytes;

// The standard fixes the output of mt19937 for a given seed, so the same arguments give the same
// picture on every platform. The cast keeps the low byte of each number.
Bytes noise(int width, int height, unsigned seed) {
    std::mt19937 random{seed};
    Bytes pixels(static_cast<size_t>(width) * height);
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random());
    return pixels;
}

/// The synthetic finger repeated over the image, which is left white from row `blankFrom` on.
Bytes tiledFinger(int width, int height, int blankFrom) {
    // The modulo on both axes starts the finger again at its own width and height. The value of
    // blankFrom must not exceed the height, or the loop would write past the buffer.
    const host::Print finger = host::syntheticPrint(1, 1);
    Bytes pixels(static_cast<size_t>(width) * height, 255);
    for (int y = 0; y < blankFrom; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] =
                finger.pixels[size_t(y % finger.height) * finger.width + x % finger.width];
    }
    return pixels;
}

TEST(Quality, OfAnEmptyImageIsZero) {
    // The pixel pointer is null on purpose: a zero or negative side has to be answered before any
    // pixel is read.
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 300}, {300, 0}, {-5, 300}}) {
        EXPECT_EQ(DevAlgGetQuality(width, height, nullptr), 0) << width << ' ' << height;
        EXPECT_EQ(QvxEx_GetQuality(width, height, nullptr, nullptr), 0) << width << ' ' << height;
    }
}

TEST(Quality, IsSafeAndBoundedForAnySize) {
    for (int width = 1; width <= 40; width += 3) {
        for (int height = 1; height <= 40; height += 5) {
            const Bytes pixels = noise(width, height, static_cast<unsigned>(width * 100 + height));
            // The copy shows afterwards that none of the scoring calls has written to the caller's
            // pixels.
            const Bytes before = pixels;
            for (const int quality : {DevAlgGetQuality(width, height, pixels.data()),
                                      QvxEx_GetQuality(width, height, pixels.data(), nullptr)}) {
                EXPECT_GE(quality, 0) << width << ' ' << height;
                EXPECT_LE(quality, 100) << width << ' ' << height;
            }
            // Sides of at most 40 are far below what the large variant takes, so it has to answer
            // -1 here.
            EXPECT_EQ(DevAlgGetQualityLarge(width, height, pixels.data()), -1);
            contactArea(pixels.data(), width, height);  // Its scans may cross on a tiny image.
            uint8_t share = 0;
            int mean = 0;
            EXPECT_EQ(blockActivity(width, height, pixels.data(), share, mean), 0);
            EXPECT_LE(share, 100);
            EXPECT_EQ(pixels, before);
        }
    }
}

TEST(Quality, RatesAFingerAboveNoiseAndAFlatImage) {
    const host::Print finger = host::syntheticPrint(1, 1);
    const int quality = DevAlgGetQuality(finger.width, finger.height, finger.pixels.data());
    EXPECT_GE(quality, 40);
    EXPECT_LT(DevAlgGetQuality(finger.width, finger.height, noise(finger.width, finger.height, 1).data()),
              quality);
    EXPECT_EQ(DevAlgGetQuality(finger.width, finger.height, Bytes(finger.pixels.size(), 128).data()), 0);
    // Wider than a narrow sensor, the finger's contact area is not weighed in.
    EXPECT_EQ(QvxEx_GetQuality(finger.width, finger.height, finger.pixels.data(), nullptr), quality);
}

TEST(Quality, OfALargeImageFallsToTheShareOfActiveBlocksWhenTheRidgesFillOneHalf) {
    // One side of 1999 is enough for a refusal, whichever side it is and however long the other
    // one.
    EXPECT_EQ(DevAlgGetQualityLarge(1999, 3000, Bytes(1999 * 3000, 128).data()), -1);
    EXPECT_EQ(DevAlgGetQualityLarge(3000, 1999, Bytes(3000 * 1999, 128).data()), -1);

    const int side = 2000;
    const Bytes full = tiledFinger(side, side, side);
    // With ridges over the whole picture the large variant gives the plain score unchanged.
    EXPECT_EQ(DevAlgGetQualityLarge(side, side, full.data()), DevAlgGetQuality(side, side, full.data()));
    // Only rows 0 to 999 carry ridges. The plain score still reaches 50, so the lower result of
    // the large variant must come from the empty half.
    const Bytes half = tiledFinger(side, side, side / 2);
    const int quality = DevAlgGetQuality(side, side, half.data());
    ASSERT_GE(quality, 50);
    const int large = DevAlgGetQualityLarge(side, side, half.data());
    EXPECT_GT(large, 0);
    EXPECT_LT(large, quality);

    // Beyond the 2000 x 2000 of a working buffer, and with sides that are no multiple of a block.
    const int width = 2203;
    const int height = 2001;
    // A flat picture of an accepted size scores 0, which sets it apart from the -1 of a refused
    // size.
    EXPECT_EQ(DevAlgGetQualityLarge(width, height, Bytes(size_t{width} * height, 128).data()), 0);
    const Bytes pixels = tiledFinger(width, height, height / 2);
    const int wider = DevAlgGetQualityLarge(width, height, pixels.data());
    EXPECT_GT(wider, 0);
    EXPECT_LT(wider, DevAlgGetQuality(width, height, pixels.data()));
}

/// Runs `operation` with each of its allocations failing in turn: each time it must give kOutOfMemory and
/// give back all that it took. Returns how many allocations it makes.
template <typename Operation>
size_t expectEachFailedAllocationReported(Operation operation) {
    for (size_t failAt = 0;; ++failAt) {
        // Made anew in each round so that counting starts at zero. With failAt = 2, for example,
        // two allocations succeed and the third fails.
        const support::AllocationWatch watch{failAt};
        const int result = operation();
        // The first run without a failure ends the loop, and its index is the number of
        // allocations made, since indices 0 to failAt - 1 have each failed once.
        if (!watch.hasFailed()) return failAt;
        EXPECT_EQ(result, kOutOfMemory) << "allocation " << failAt;
        EXPECT_EQ(watch.liveBytes(), 0) << "allocation " << failAt;
    }
}

TEST(Quality, AFailedAllocationGivesOutOfMemoryAndLeaksNothing) {
    const host::Print finger = host::syntheticPrint(2, 1, 180, 240);
    const int expected = DevAlgGetQuality(finger.width, finger.height, finger.pixels.data());
    ASSERT_GE(expected, 40);
    // A result above zero proves that the call allocates at all, so the checks inside the loop
    // have run at least once.
    EXPECT_GT(expectEachFailedAllocationReported(
                  [&] { return DevAlgGetQuality(finger.width, finger.height, finger.pixels.data()); }),
              0U);
    EXPECT_GT(expectEachFailedAllocationReported([&] {
                  return QvxEx_GetQuality(finger.width, finger.height, finger.pixels.data(), nullptr);
              }),
              0U);

    const int side = 2000;
    // The picture is built outside the lambda, so its own allocation is not among those made to
    // fail.
    const Bytes pixels = noise(side, side, 3);
    EXPECT_GT(
        expectEachFailedAllocationReported([&] { return DevAlgGetQualityLarge(side, side, pixels.data()); }),
        0U);
}

}  // namespace
}  // namespace primary
