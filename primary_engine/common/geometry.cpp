#include "primary_engine/common/geometry.h"

#include "common/const_math.h"

namespace primary {

constexpr AtanTable atanTable50 = [] {
    namespace math = common::const_math;
    AtanTable table{};
    for (int dy = 0; dy < kAtanTableSide; ++dy) {
        for (int dx = 0; dx < kAtanTableSide; ++dx) {
            table[dy][dx] = static_cast<uint8_t>(math::round(math::atan2(dy, dx) * kHalfTurn / math::kPi));
        }
    }
    table[0][0] = kQuarterTurn;
    return table;
}();

}  // namespace primary
