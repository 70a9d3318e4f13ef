#pragma once

#include <optional>

#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// Finds the largest area inside the region of `frame` in which `marks`, 255 where there is contrast, are
/// dense. Returns the top left corner of a window of `window.x` x `window.y` pixels that is centred on it
/// from side to side and starts just above its tip; nothing when there is no such area. `marks` is
/// overwritten.
std::optional<Point> locateFinger(const imgStd::CImgProc& frame, Image marks, Image scratch, Point window);

}  // namespace tevKNL
