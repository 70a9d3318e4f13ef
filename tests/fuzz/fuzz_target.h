#pragma once

#include <vector>

#include "common/bytes.h"

namespace fuzz {

/// Defined by each target: valid inputs to start from, made from synthetic fingers.
std::vector<common::Bytes> seeds();

/// Defined by each target: runs one input.
void run(common::ByteSpan input);

/// Ends the run as a finding when `promise`, made by the code under test, does not hold.
void require(bool holds, const char* promise);

}  // namespace fuzz
