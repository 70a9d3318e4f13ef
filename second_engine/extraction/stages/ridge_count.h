#pragma once

#include <array>

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// The offsets of the two pixels beside a line from `from` to `to` through which a ridge can cross it without
/// sharing a pixel with it. Both are zero for a single point.
std::array<Point, 2> sideOffsets(Point from, Point to);

/// How many separate ridges the line between two points of the skeleton meets.
int ridgeCountBetween(ConstImage skeleton, Image scratch, Point from, Point to);

}  // namespace tevKNL
