#pragma once

#include "second_engine/extraction/stages/raw_minutiae.h"

namespace tevKNL {

/// Draws a ridge between every two endings that face each other across at most 15 pixels, and marks both as
/// deleted.
void connectBrokenRidge(Image skeleton, RawMinuList& list);

}  // namespace tevKNL
