#pragma once

#include "second_engine/matching/engine/engine.h"

namespace primary {
struct AlgContext;
}

/// Where the two engines meet: this one finds the minutiae and the primary one writes them as a compact card.
namespace tevKNL {

/// Fills the 512 bytes of `out` with three for each minutia and then zeros, sets `length` to the bytes in use
/// and returns 0. When TevExtractIso fails, the card is empty and its negative result is returned; what it
/// throws passes through.
int32_t isoToCompactCard(uint32_t width, uint32_t height, ImageRows image, int32_t unused, uint8_t* out,
                         uint32_t* length, uint8_t fingerPosition);

/// The same, but -2 for a null context.
int32_t isoToCompactCardCtx(uint32_t width, uint32_t height, ImageRows image, int32_t unused, uint8_t* out,
                            uint32_t* length, uint8_t fingerPosition, const primary::AlgContext* context);

}  // namespace tevKNL
