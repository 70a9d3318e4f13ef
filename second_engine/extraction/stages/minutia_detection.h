#pragma once

#include "second_engine/extraction/stages/raw_minutiae.h"

namespace tevKNL {

/// Labels the endings, bifurcations and complex points of a skeleton where `mask` is not 0, and returns their
/// number. It erases lone pixels and those in a clump.
int MarkMinutia(Image skeleton, ConstImage mask);

/// Marks the skeleton and appends its minutiae to the list, row by row, until that is full. It erases forks
/// that are mere spurs, and puts each bifurcation through checkBifurcation.
void recordMinu(Image skeleton, Image binary, ConstImage mask, RawMinuList& list);

/// Where exactly one branch of a bifurcation hangs on by a single pixel of the binary print, two ridges only
/// touch. That branch is cut off in both images and its new ending returned, as deleted when too little of
/// the branch remains. Any other bifurcation is returned as it is.
RawMinu checkBifurcation(Image skeleton, Image binary, RawMinu bifurcation);

}  // namespace tevKNL
