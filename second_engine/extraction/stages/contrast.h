#pragma once

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// Stretches the grey levels about the 9 x 9 mean so that one mean deviation below it is black and one above
/// it white, and smooths the result. The deviation is averaged within `deviationRadius`; a radius above half
/// the longer side throws `imgStd::CLogicError` 3.
void imageEnhanceByNbrCompare(ConstImage source, Image destination, Image scratch1, Image scratch2,
                              int deviationRadius);

}  // namespace tevKNL
