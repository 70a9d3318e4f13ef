#pragma once

#include <vector>

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// The 8-connected pixels from `start` to `end`, both included.
std::vector<Point> lineThroughPoints(Point start, Point end);

}  // namespace tevKNL
