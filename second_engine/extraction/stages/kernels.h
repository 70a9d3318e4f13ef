#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image_library/tables.h"

/// The tables that lay a filter or a row of samples along or across the ridges.
namespace tevKNL {

/// The weight of the pixel at an offset from the one that is filtered, and of its mirror image as well.
struct KernelTap {
    int8_t dy = 0;
    int8_t dx = 0;
    int16_t weight = 0;

    friend constexpr bool operator==(KernelTap, KernelTap) = default;
};

/// A mean over 5 pixels each way along a ridge. The weights, with the mirrored ones, add up to 256.
struct SmoothingKernel {
    static constexpr int kReach = 5;

    int centreWeight = 0;
    std::array<KernelTap, 7> slots{};
    size_t tapCount = 0;

    [[nodiscard]] constexpr std::span<const KernelTap> taps() const { return {slots.data(), tapCount}; }
};

/// For each orientation code. Codes 120..127 are no orientation, and have no weights.
extern const std::array<SmoothingKernel, 128> kSmoothingKernels;

/// A digital line across a ridge, one way from the pixel that it starts on.
struct SamplingLine {
    static constexpr int kSteps = 12;

    std::array<int8_t, kSteps> dy{};
    std::array<int8_t, kSteps> dx{};
    int stepLength = 0;  ///< In 128ths of a pixel.
};

extern const std::array<SamplingLine, imgStd::kOrientations> kSamplingLines;

/// A positive tap along the ridge, and four negative ones across it where the next valley is expected. With
/// their mirror images they add up to -256.
using EnhancingKernel = std::array<KernelTap, 5>;

constexpr int kEnhancingReach = 5;
constexpr int kWidthClasses = 4;
constexpr int kEnhancingDirections = 40;

/// [width class, narrowest first][direction in steps of 4.5 degrees]
extern const imgStd::Table<EnhancingKernel, kWidthClasses, kEnhancingDirections> kEnhancingKernels;

}  // namespace tevKNL
