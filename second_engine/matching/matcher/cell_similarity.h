#pragma once

#include <optional>

#include "second_engine/common/ftr_record.h"

/// How alike two cells are. Each gives nothing for cells that cannot be compared.
namespace tevKNL::matcher {

/// 1 for orientations up to 5 steps apart, falling to 0 at 17. Nothing when either is missing.
std::optional<float> orientAgreement(int first, int second);

/// `scale` times that agreement, truncated. Nothing also when the orientations do not agree at all.
std::optional<int> cellOrientSimilarity(const FtrCell& a, const FtrCell& b, int scale);

/// `scale` reduced by the differences in everything but the orientation, and by the weight that `b` lacks.
/// Nothing when `b` is empty or faint, or when a difference is too great.
std::optional<int> cellSimilarity(const FtrCell& a, const FtrCell& b, int scale);

}  // namespace tevKNL::matcher
