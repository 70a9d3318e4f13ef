#pragma once

#include <cstdint>

#include "second_engine/matching/matcher/match_result.h"

/// How the flat operations report an engine score of 0..kMaxScore. The top score counts one more, so that it
/// reads as a full 1 or 100.
namespace tevKNL {

constexpr float fullScore(float engineScore) {
    return engineScore > kMaxScore - 1 ? engineScore + 1 : engineScore;
}

/// 0..1.
constexpr float unitScore(float engineScore) { return fullScore(engineScore) / (kMaxScore + 1); }

/// 0..100, truncated. Taken from the whole score: 100 times the unit score of 5300 is a little below 53.
constexpr int32_t percentScore(float engineScore) {
    return static_cast<int32_t>(fullScore(engineScore)) / 100;
}

}  // namespace tevKNL
