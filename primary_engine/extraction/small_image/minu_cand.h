#pragma once

#include <cstdint>
#include <vector>

#include "primary_engine/common/geometry.h"

namespace primary::small_image {

/// The values are stored in templates.
enum MinutiaType : uint8_t { kEnding = 0, kBifurcation = 1 };

/// A place where a traced ridge ends, and so perhaps a minutia.
struct MinuCand {
    Point position;
    int dir = 0;  ///< 0..239, back along the ridge. Negative marks a deleted candidate.
    MinutiaType type = kEnding;
    int quality = 0;  ///< 0..63

    [[nodiscard]] bool isDeleted() const { return dir < 0; }
};

using MinuCandList = std::vector<MinuCand>;
constexpr size_t kMaxMinuCands = 300;

}  // namespace primary::small_image
