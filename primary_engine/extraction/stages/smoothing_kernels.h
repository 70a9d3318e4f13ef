#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/common/geometry.h"
#include "primary_engine/extraction/stages/pixel_codes.h"

/// The kernels that smooth along a ridge: a line 11 pixels long and one wide, at each orientation.
namespace primary {

constexpr int kKernelReach = 6;  ///< No tap lies further from the centre along either axis.
constexpr int kBlockSide = 4;
constexpr int kTapsPerBlock = 8;
constexpr int kTapsPerKernel = 2 * kTapsPerBlock;

/// What the weights of every line kernel add up to, over the taps and their mirror images.
constexpr uint32_t kKernelWeight = 2 * 11 * 101 * 101;

/// A kernel is symmetric about its centre, so a tap stands for two pixels: (dx, dy) and (-dx, -dy). The
/// centre is its own mirror image, and thus counts twice.
struct KernelTap {
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t weight = 0;  ///< 0 for an unused tap.
};

struct SmoothingKernel {
    /// Each half of the taps lies within one block of 4 x 4 pixels.
    std::array<KernelTap, kTapsPerKernel> taps;

    /// The weight of all pixels, and that of those more than n columns or rows to one side of the centre.
    uint32_t weight;
    std::array<uint32_t, kKernelReach + 1> weightBeyondColumn;
    std::array<uint32_t, kKernelReach + 1> weightBeyondRow;
};

/// One half of a kernel, ready for a vector register that holds its block column by column.
struct alignas(64) KernelBlock {
    std::array<int16_t, kTapsPerBlock> weight;
    std::array<uint16_t, kTapsPerBlock> pick;  ///< Shuffle indices that widen each tap's pixel to 16 bits.
    std::array<uint16_t, kTapsPerBlock> mirrorPick;  ///< The same in the mirror image of the block.
    Point corner;                                    ///< Its top left pixel.
};

template <typename T>
using PerOrientation = std::array<T, kOrientationBits + 1>;

/// The orientations from 120 up have the plain 3 x 3 mean, weighted so that dividing by kKernelWeight gives
/// it exactly.
extern const PerOrientation<SmoothingKernel> smoothingKernels;
extern const PerOrientation<std::array<KernelBlock, 2>> smoothingBlocks;

}  // namespace primary
