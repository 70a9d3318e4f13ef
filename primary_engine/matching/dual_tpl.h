#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/alg_context.h"

namespace primary {

/// Compares two DualTpls, each a packed block template in kDualCompactOffset bytes followed by a CompactTpl.
///
/// Returns 0..960: the score of the packed halves, less 40 when above 40, provided that the compact halves
/// score at least 48. Any failure of either matcher gives 0.
int compareDualTpl(common::ByteSpan first, common::ByteSpan second, AlgContext& context);

}  // namespace primary
