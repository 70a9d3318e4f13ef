#pragma once

#include <array>

#include "image_library/image_pool.h"
#include "second_engine/extraction/stages/images.h"

namespace tevKNL {

/// How strongly a place looks like ridges that run at 0, 26.6, 45 and 63.4 degrees. A negative response
/// speaks for ridges at a right angle to that direction.
using Responses = std::array<int32_t, 4>;

/// The responses of every cell of an image.
class ResponseMaps {
public:
    ResponseMaps(int cellRows, int cellCols);

    /// Replaces a map by its sums over the cells within `radius`.
    void sumWithin(int radius, imgStd::PooledIntImage& map);

    [[nodiscard]] Responses at(int i, int j) const {
        return {directional[0][i][j], directional[1][i][j], directional[2][i][j], directional[3][i][j]};
    }

private:
    imgStd::IntImagePool m_pool;

public:
    std::array<imgStd::PooledIntImage, 4> directional;
    imgStd::PooledIntImage contrast;  ///< How much the grey level varies, whatever the direction.
};

/// The quotient rounded to the nearest integer, halves away from zero. The divisor is positive.
constexpr int roundDiv(int dividend, int divisor) {
    return (dividend < 0 ? dividend - divisor / 2 : dividend + divisor / 2) / divisor;
}

/// Measures the 5 x 5 pixels about the middle of each cell of `source`.
void directionalResponses(ConstImage source, const ResponseMaps& maps);

/// The orientation, 0..119, at which the responses peak; 0 when all are 0.
uint8_t orientationFromResponses(const Responses& responses);

}  // namespace tevKNL
