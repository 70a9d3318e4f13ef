#pragma once

#include <cstdint>
#include <memory>

#include "second_engine/common/ftr_record.h"
#include "second_engine/common/tev_args.h"
#include "second_engine/matching/matcher/match_result.h"

namespace tevKNL {

struct Comparison;

/// The matcher of the second engine. One thread uses it at a time.
///
/// Making and configuring one costs next to nothing: its tables come with the first comparison, grow with
/// the records and are used again, and no result depends on what they held before.
class CFtrMatch {
public:
    CFtrMatch();
    virtual ~CFtrMatch();

    /// Takes arguments in their stored form, validated and with the rotation in steps. Returns 0.
    int32_t SetParams(const TevMatchArgs* args);

    /// Compares two records, whatever they hold. The score is not symmetric.
    ///
    /// Returns 18 for the top score reached on overwhelming evidence and 16 for every other comparison,
    /// however high its score: callers decide by the score. Returns 20 for a record without features and 21
    /// for one with too few minutiae. Raises imgStd::CLogicError 20 for a null pointer.
    int32_t Match(const FtrRecord* a, const FtrRecord* b, FtrMatchResult* out);

    /// Fuses `count` samples of one finger into one record: the sample that agrees best with the others,
    /// completed with the minutiae that only they show. The score is that sample's mean against the others.
    ///
    /// Returns 0; 18 for a single sample, which is copied; 16 when there is none, or when no sample's scores
    /// add up to 11, and `out` is then empty. Strangers often score more than that, so a merge that succeeds
    /// does not show that the samples are of one finger.
    int32_t Merge(const FtrRecord* samples, int32_t count, FtrRecord* out, FtrMatchResult* result);

private:
    TevMatchArgs m_matchArgs;
    FtrMatchResult m_result;
    std::unique_ptr<Comparison> m_comparison;
};

}  // namespace tevKNL
