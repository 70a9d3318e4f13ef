/*
 * Normalises local contrast with three box filters, reusing the destination and scratch images for
 * intermediate results.
 */
#include "second_engine/extraction/stages/contrast.h"

#include <cstdlib>

#include "image_library/img_proc.h"

namespace tevKNL {
namespace {

constexpr int kMeanRadius = 4;

uint8_t stretch(int grey, int mean, int deviation) {
    // For grey 110, mean 100 and deviation 20 the range is 80..120, and 255 * 30 / 40 gives 191.
    // With no deviation, a pixel at the mean gives 0.
    const int low = std::max(mean - deviation, 0);
    const int high = std::min(mean + deviation, 255);
    // Unlike an integer division this one vectorises, and for operands so small it truncates to the same.
    const float level = static_cast<float>(255 * (grey - low)) / static_cast<float>(std::max(high - low, 1));
    return static_cast<uint8_t>(std::clamp(static_cast<int>(level), 0, 255));
}

}  // namespace

void imageEnhanceByNbrCompare(ConstImage source, Image destination, Image scratch1, Image scratch2,
                              int deviationRadius) {
    const imgStd::CImgProc imgProc{source.rows(), source.cols()};
    const std::span<const uint8_t> grey = source.pixels();
    // These pointers alias images that are refilled between the loops, so the order matters:
    // destination holds the mean until the last filter replaces it.
    const uint8_t* const mean = destination.data();
    const uint8_t* const deviation = scratch2.data();
    uint8_t* const out = scratch1.data();

    imgProc.BoxFilter(source, destination, kMeanRadius);
    for (size_t i = 0; i < grey.size(); ++i) out[i] = static_cast<uint8_t>(std::abs(grey[i] - mean[i]));
    imgProc.BoxFilter(scratch1, scratch2, deviationRadius);
    for (size_t i = 0; i < grey.size(); ++i) out[i] = stretch(grey[i], mean[i], deviation[i]);
    imgProc.BoxFilter(scratch1, destination, 1);
}

}  // namespace tevKNL
