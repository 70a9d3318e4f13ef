#pragma once

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// Peels the black ridges of a binary print from two sides in turn, at most six times, without breaking one.
/// The outermost ring stays.
void Skeleton(Image binary, Image scratch);

/// Turns a binary print into 1 for a ridge and 0 for the rest.
void recodeRidges(Image binary);

}  // namespace tevKNL
