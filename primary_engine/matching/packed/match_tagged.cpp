/*
 * Decides whether two packed templates match. Both are decoded and checked, a look at the cores
 * may settle the matter at once, and otherwise the full pass runs, a second time with the roles
 * exchanged if the first falls short. The two passes share one workspace and one alignment cache.
 */
#include "primary_engine/matching/packed/match_tagged.h"

#include <algorithm>
#include <memory>
#include <new>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/tagged_tpl.h"
#include "primary_engine/matching/packed/pass.h"
#include "primary_engine/matching/packed/prefilters.h"

namespace primary {

TaggedFtrSet decodeForMatching(common::ByteSpan tpl) {
    TaggedFtrSet set = decodeTaggedTpl(tpl);
    for (TaggedMinu& minutia : set.minu) minutia.dir = static_cast<uint8_t>(minutia.dir % kFullTurn);
    for (TaggedSgPoint& point : set.singular) {
        if (point.isCore) point.dir = static_cast<uint8_t>(point.dir % kFullTurn);
    }
    return set;
}

int matchTaggedTpl(common::ByteSpan first, common::ByteSpan second, int level) {
    using packed::QuickVerdict;

    const std::unique_ptr<packed::PassWorkspace> workspace{new (std::nothrow) packed::PassWorkspace};
    if (!workspace) return kOutOfMemory;

    const TaggedFtrSet a = decodeForMatching(first);
    const TaggedFtrSet b = decodeForMatching(second);
    if (!checkTaggedFtrSet(a) || !checkTaggedFtrSet(b)) return kNoMatch;

    const QuickVerdict verdict = packed::coreQuickCheck(a, b);
    // Comes before the class check, so a sure verdict holds even for prints whose classes do not
    // fit.
    if (verdict == QuickVerdict::kSureMatch) return kSureMatchScore;
    if (!packed::classCompatible(a, b)) return kNoMatch;

    const int threshold = passThreshold(level);
    int alignCache = 0;
    int score = packed::matchTaggedPass(a, b, threshold, alignCache, *workspace);
    // The second result replaces the first, so the weak match below is then judged by the
    // exchanged pass alone.
    if (score < threshold) score = packed::matchTaggedPass(b, a, threshold, alignCache, *workspace);
    if (score >= threshold) return score;
    // At threshold 50 this takes scores of 26 to 49.
    return verdict == QuickVerdict::kSupportsMatch && score > threshold / 2 ? kWeakMatchScore : kNoMatch;
}

int DevAlgMatchTagged(const uint8_t* first, const uint8_t* second) {
    if (first == nullptr || second == nullptr) return 0;
    return std::clamp(matchTaggedTpl({first, kTaggedTplSize}, {second, kTaggedTplSize}, 1), 0,
                      kSureMatchScore);
}

}  // namespace primary
