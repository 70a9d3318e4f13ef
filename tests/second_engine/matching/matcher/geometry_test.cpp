#include "second_engine/matching/matcher/geometry.h"

#include <gtest/gtest.h>

namespace tevKNL::matcher {
namespace {

TEST(RoundedRoot, IsTheLengthThatTheTableOfLengthsHolds) {
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(roundedRoot(x * x + y * y), imgStd::hypotTable[y][x]) << x << ' ' << y;
    }
}

}  // namespace
}  // namespace tevKNL::matcher
