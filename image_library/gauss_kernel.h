#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace imgStd {

constexpr int kMaxSmoothingTaps = 32;

/// The kernel built last, by any `CImgProc`: in `g_gaussKernelBuf` until a longer one has been built.
/// Nothing guards it, so the operations that build kernels must not run on two threads at once.
extern int32_t* g_pGaussKernel;
extern std::array<int32_t, kMaxSmoothingTaps> g_gaussKernelBuf;

/// Fills an odd number of taps with a bell curve of height 1. A `sigma` of 0 suits it to that number.
void gaussKernelFloat(std::span<float> taps, float sigma);

/// Scales the taps so that the first is 1, and rounds them down. Throws `kBadArgument`, having written
/// nothing, when one would not fit.
void kernelToInt(std::span<const float> taps, int32_t* out);

}  // namespace imgStd
