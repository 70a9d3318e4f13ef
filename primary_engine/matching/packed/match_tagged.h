#pragma once

#include <cstdint>

#include "common/bytes.h"
#include "primary_engine/extraction/formats/tagged_ftr_set.h"

/// The packed block matcher: compares two templates of the small-image extractor.
namespace primary {

constexpr int kSureMatchScore = 1000;
constexpr int kWeakMatchScore = 1;

/// The score that makes a match: 1 at level 0, 100 at level 2, and 50 at any other.
constexpr int passThreshold(int level) {
    if (level == 0) return 1;
    return level == 2 ? 100 : 50;
}

/// decodeTaggedTpl, with the directions above 239 that a damaged template can hold brought into range.
TaggedFtrSet decodeForMatching(common::ByteSpan tpl);

/// Compares two packed block templates, which may be any bytes. The result is not symmetric. It is
/// - a score of at least passThreshold(level), which can exceed kSureMatchScore;
/// - kWeakMatchScore when the threshold was missed by less than half and the cores support a match;
/// - kNoMatch otherwise, also for an invalid template;
/// - kOutOfMemory.
int matchTaggedTpl(common::ByteSpan first, common::ByteSpan second, int level);

/// matchTaggedTpl at level 1 for two buffers of 750 bytes, clamped to 0..1000. 0 when either is null.
int DevAlgMatchTagged(const uint8_t* first, const uint8_t* second);

}  // namespace primary
