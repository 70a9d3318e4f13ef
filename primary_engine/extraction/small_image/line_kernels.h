#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/common/geometry.h"

namespace primary::small_image {

/// The mean under a bar of 11 x 1 pixels that lies along one orientation. Each tap stands for itself and for
/// its reflection through the centre. The weights are in 16384ths and add up to just under one.
struct LineKernel {
    static constexpr int kMaxTaps = 18;

    int16_t lineKernelCentre = 0;
    int16_t lineKernelTaps = 0;
    std::array<int16_t, kMaxTaps> lineKernelDx{};  ///< -5..5, like the next.
    std::array<int16_t, kMaxTaps> lineKernelDy{};
    std::array<int16_t, kMaxTaps> lineKernelWeight{};
};

extern const std::array<LineKernel, kHalfTurn> kLineKernels;

}  // namespace primary::small_image
