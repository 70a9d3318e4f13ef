#pragma once

#include "second_engine/extraction/stages/raw_minutiae.h"

namespace tevKNL {

/// Drops the minutiae at the edge of the finger or the image, gives the others their final directions,
/// applies the three rules below, and selects the survivors into the record.
void DeleteFalseMinutiea(ConstImage skeleton, ConstImage orientation, Image scratch, RawMinuList& list,
                         FtrRecord& record);

/// Noise: deletes a minutia with more than four others, deleted or not, nearer than 20 pixels.
void markCrowdedMinutiae(RawMinuList& list);

/// Specks, gaps and bridges: deletes both of two minutiae that nearly touch and point in opposite directions.
void deleteClosePairs(RawMinuList& list);

/// Where the print is cut off: deletes three parallel endings in a row near the background, with a ridge
/// between the middle one and each of the others.
void deleteCutLineTriples(ConstImage skeleton, ConstImage orientation, Image scratch, RawMinuList& list);

/// Writes the list into the record and sets its level to 4. Of more than 150 minutiae it takes those nearest
/// the middle of the `rows` x `cols` image, the nearest first.
void selectMinutiae(const RawMinuList& list, int rows, int cols, FtrRecord& record);

}  // namespace tevKNL
