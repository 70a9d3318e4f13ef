/*
 * Splits both templates at the same offset, matches the halves separately and lets the compact
 * score only admit or reject the packed one.
 */
#include "primary_engine/matching/dual_tpl.h"

#include <algorithm>

#include "primary_engine/matching/match.h"
#include "primary_engine/matching/packed/match_tagged.h"
#include "primary_engine/matching/tpl_format.h"

namespace primary {

int compareDualTpl(common::ByteSpan first, common::ByteSpan second, AlgContext& context) {
    constexpr size_t kSplit = kDualCompactOffset;
    // A template of exactly kSplit bytes has no compact half and gives 0 as well.
    if (first.size() <= kSplit || second.size() <= kSplit) return 0;

    const int packedScore = matchTaggedTpl(first.first(kSplit), second.first(kSplit), 1);
    MatchResult compact;
    const int code = DevAlgMatch(first.subspan(kSplit), second.subspan(kSplit), &compact, context);
    if (packedScore < 0 || code != kMatchCompleted || compact.score < 48) return 0;

    // The cap applies before the deduction.
    const int score = std::min(packedScore, kSureMatchScore);
    return score <= 40 ? score : score - 40;
}

}  // namespace primary
