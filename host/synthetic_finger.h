#pragma once

#include <vector>

#include "host/print.h"

namespace host {

/// A 500 dpi print of a finger that does not exist, the same on every run and every target.
///
/// `finger` seeds the ridge flow, the core and the minutiae. `impression` seeds how the finger meets the
/// sensor: shift, turn, pressure and noise. A sensor smaller than the finger sees the area around the core.
Print syntheticPrint(int finger, int impression, int width = 300, int height = 360);

/// Impressions 1..`impressions` of fingers 1..`fingers`, finger by finger.
std::vector<Print> syntheticPrints(int fingers, int impressions, int width = 300, int height = 360);

}  // namespace host
