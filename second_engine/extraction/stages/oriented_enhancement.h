#pragma once

#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// Replaces every pixel that has a ridge width by how much brighter it and its neighbours along the ridge are
/// than the pixels half a period to either side, with 127 for no difference. The orientation and the width
/// are images that ZoomImage made of their cells.
void ortEnhance(Image image, ConstImage orientation, ConstImage widthMap);

}  // namespace tevKNL
