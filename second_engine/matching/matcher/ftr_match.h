#pragma once

#include <cstdint>
#include <memory>

#include "second_engine/common/ftr_record.h"
#include "second_engine/common/tev_args.h"
#include "second_engine/matching/matcher/match_result.h"

namespace tevKNL {

namespace matcher {
struct Comparison;
struct MatchSide;
}  // namespace matcher

/// The two results of a comparison that ran to its end.
constexpr int32_t kNoMatch = 16;
constexpr int32_t kMatch = 18;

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

    /// Copies a record in as side A, or as side B, which is the one that is moved. Returns 0; 20 for null or
    /// a record without features; 21 for one with too few minutiae.
    int32_t loadFtr1(const FtrRecord* record);
    int32_t loadFtr2(const FtrRecord* record);

    /// Forgets side A and the last result. Returns 0.
    int32_t Reset();

    /// What the last comparison found, as far as it came; null before the first.
    [[nodiscard]] const matcher::Comparison* lastComparison() const { return m_comparison.get(); }

private:
    matcher::Comparison& comparison();
    int32_t load(const FtrRecord* record, matcher::MatchSide& side) const;

    /// Loads the records in this order and runs both stages. Leaves the score in `m_result`.
    int32_t compare(const FtrRecord& a, const FtrRecord& b);

    /// Finds how B lies on A, and how it is deformed. False when it finds no way.
    bool localMatch();

    /// Lays B on A and weighs what coincides. Returns kMatch or kNoMatch.
    int32_t globalMatch();

    TevMatchArgs m_matchArgs;
    FtrMatchResult m_result;
    std::unique_ptr<matcher::Comparison> m_comparison;
};

}  // namespace tevKNL
