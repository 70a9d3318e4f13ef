#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/extraction/stages/pixel_codes.h"

/// The kernels that smooth along a ridge: a line 11 pixels long and one wide, at each orientation.
namespace primary {

constexpr int kKernelReach = 6;  ///< No tap lies further from the centre along either axis.
constexpr int kBlockSide = 4;
constexpr int kTapsPerBlock = 8;
constexpr int kTapsPerKernel = 2 * kTapsPerBlock;

/// What the weights of every line kernel add up to, over the taps and their mirror images.
constexpr uint32_t kKernelWeight = 2 * 11 * 101 * 101;

/// A kernel is symmetric about its centre, so each tap stands for two pixels: (dx, dy) and (-dx, -dy). The
/// centre is its own mirror image, and thus counts twice. Unused taps weigh 0.
///
/// Each half of the taps lies within one block of 4 x 4 pixels, which fits a vector register.
struct alignas(16) SmoothingKernel {
    std::array<int16_t, kTapsPerKernel> weight;
    std::array<int16_t, kTapsPerKernel> dx;
    std::array<int16_t, kTapsPerKernel> dy;

    /// Shuffle indices that pick each tap's pixel, as a 16-bit value, from its block, which is stored column
    /// by column; and the same for the mirror image of the block.
    std::array<uint16_t, kTapsPerKernel> pick;
    std::array<uint16_t, kTapsPerKernel> mirrorPick;

    /// The top left pixel of each block.
    std::array<int16_t, 2> blockLeft;
    std::array<int16_t, 2> blockTop;
};

/// By orientation. Those from 120 up hold the plain 3 x 3 mean, weighted so that dividing by kKernelWeight
/// gives it exactly.
extern const std::array<SmoothingKernel, kOrientationBits + 1> smoothingKernels;

}  // namespace primary
