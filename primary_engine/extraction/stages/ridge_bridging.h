#pragma once

#include "primary_engine/common/row_image.h"

namespace primary {

/// Joins each ridge ending in the foreground of `field` to the first ending within 15 pixels that continues
/// it.
void bridgeEndings(RowImage& skeleton, const RowImage& field);

}  // namespace primary
