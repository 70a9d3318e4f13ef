#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/common/row_image.h"

/// Tells whether the grey image really shows ridges around a minutia.
namespace primary {

constexpr int kPatchSide = 30;
using RidgePatch = std::array<std::array<uint8_t, kPatchSide>, kPatchSide>;

/// The pixels around `centre`, turned so that `dir` (0..239) runs along the rows. Outside the image is white.
RidgePatch samplePatch(const RowImage& grey, Point centre, int dir);

/// The 3 x 3 mean. The outermost pixels repeat those next to them.
void smoothPatch(RidgePatch& patch);

/// Whether the grey level changes too little from row to row, in any half of the patch or in all of it.
bool patchIsFlat(const RidgePatch& patch);

}  // namespace primary
