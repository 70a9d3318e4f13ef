#pragma once

#include <array>

#include "primary_engine/common/row_image.h"

namespace primary::small_image {

/// What singularDirection gives in place of a direction.
constexpr int kNotSingular = -1;
constexpr int kDeltaLike = -2;

/// For each direction from a point, how steeply the ridges cross it some way out.
using CrossingProfile = std::array<int, kFullTurn>;

/// Looks at how the ridges cross a circle around `point`. Around a core they run outwards on one side only,
/// and the result is that direction, 0..239; around a delta they do so on three sides.
int singularDirection(Point point, const RowImage& field);

/// The direction of a core from its smoothed profile, which is lowest at `lowest`. With `secondLowest`, the
/// bottom of another valley (else -1), it lies between the two, or is kNotSingular when they are far apart.
int combineDirections(const CrossingProfile& smoothed, int lowest, int secondLowest);

}  // namespace primary::small_image
