#pragma once

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/ftr_set.h"

/// The mask of the orientation field, which tells the finger from the background.
namespace primary {

/// Marks a pixel as background unless more than half of its window, with what lies outside the image, has an
/// uncertainty below `limit`, or a singular point is near. Returns the mean uncertainty of the other pixels,
/// or kFullUncertainty when there are none.
int foregroundMask(RowImage& field, const RowImage& uncertainty, const FtrSingularPoints& singularPoints,
                   int radius, uint8_t limit);

/// foregroundMask with the settings of the quality measures.
int foregroundMaskFixed(RowImage& field, const RowImage& uncertainty);

/// Grows the foreground by five pixels.
void dilateForeground(RowImage& field);

/// Turns the background that the foreground encloses into foreground. The orientations stay.
void fillBackgroundHoles(RowImage& field);

/// The foreground, without the outermost pixels, in percent of the image. An image of 400 x 500 is measured
/// against a smaller area, and reaches 215.
int foregroundPercent(const RowImage& field);

}  // namespace primary
