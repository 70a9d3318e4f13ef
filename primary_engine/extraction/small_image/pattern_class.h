#pragma once

#include <cstdint>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"
#include "primary_engine/extraction/small_image/singular_points.h"

namespace primary::small_image {

/// The values are stored in templates. The names give the shape that typically leads to each; "left" and
/// "right" tell towards which side the loop of an upright finger opens.
enum PatternClass : uint8_t {
    kWhorl = 0,
    kTightWhorl = 1,
    kDoubleLoop = 2,
    kIrregular = 3,
    kLeftLoop = 4,
    kRightLoop = 5,
    kArch = 7,
    kUndecided = 8,
    kNoCore = 10,
};

/// Classifies the print by the flow lines around its cores. Writes the ends of those lines to `refX` and
/// `refY` of `record` (0 where there is none) and refines the directions of the cores.
PatternClass classifyPattern(TaggedFtrSet& record, SgPointSet& points, const RowImage& field);

}  // namespace primary::small_image
