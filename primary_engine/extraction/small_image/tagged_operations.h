#pragma once

#include <cstdint>

#include "primary_engine/common/minu_list.h"

/// Operations on packed block templates. Each template is a buffer of 750 bytes, which may hold anything.
namespace primary {

/// Copies the minutiae of `tpl` to `list`. Does nothing when a pointer is null.
void DevAlgGetTaggedMinu(const uint8_t* tpl, MinuList* list);

/// Stores the number of minutiae of `tpl` in `count` and returns it; -1 when a pointer is null.
int32_t DevAlgGetTaggedMinuCount(const uint8_t* tpl, int32_t* count);

/// Writes to `out` the template of an image whose upper part gave `upper`, and whose lower part, `offsetY`
/// pixels further down, gave `lower`. `out` may be one of the two. Returns 1, or -1 when a pointer is null.
///
/// Class, coverage, density and reference points are those of the upper part. Of the lower part, what the
/// format cannot hold is left out: grid rows beyond 625 cells, points below y = 511, and points beyond 4
/// singular ones and 50 minutiae. Its orientations are none unless both grids are equally wide.
int32_t DevAlgJoinTagged(const uint8_t* upper, const uint8_t* lower, uint16_t offsetY, uint8_t* out);

}  // namespace primary
