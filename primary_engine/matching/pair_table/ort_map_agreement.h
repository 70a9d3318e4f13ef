#pragma once

#include "primary_engine/common/geometry.h"
#include "primary_engine/extraction/ftr_set.h"

/// The orientation maps as a second witness: the gallery's map follows its minutiae and is then compared.
namespace primary {

/// Turns the map by `rotation` about `centre` (pixels). It becomes square, with its longer side.
void rotateOrtMap(Point centre, int rotation, FtrOrtMap& map);

/// Moves the map by the whole number of blocks nearest to `shift` (pixels).
void translateOrtMap(Point shift, FtrOrtMap& map);

/// The share `sum` / `total`; `total` is at least 1.
struct MapAgreement {
    int sum = 0;
    int total = 0;
};

/// How well the orientations agree where both maps have foreground: 0 when that is nowhere, and in full
/// when neither has any cells.
MapAgreement mapAgreement(const FtrOrtMap& a, const FtrOrtMap& b);

}  // namespace primary
