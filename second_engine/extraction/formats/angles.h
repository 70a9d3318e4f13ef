#pragma once

#include "second_engine/common/ftr_record.h"

/// Stored angles start at the right, where this engine's directions have already made a quarter turn. Both
/// go counter-clockwise. Each format has its own way of rounding between its unit and steps of 1.5 degrees.
namespace tevKNL {

constexpr int kRightward = kFullTurn / 4;

constexpr int stepsFromRight(int direction) { return (direction + kFullTurn - kRightward) % kFullTurn; }

constexpr uint8_t directionOfSteps(int steps) {
    return static_cast<uint8_t>((steps + kRightward) % kFullTurn);
}

}  // namespace tevKNL
