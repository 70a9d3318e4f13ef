#include "second_engine/matching/matcher/ftr_match.h"

#include "image_library/logic_error.h"
#include "second_engine/matching/matcher/final_pairing.h"
#include "second_engine/matching/matcher/local_structure.h"
#include "second_engine/matching/matcher/merge.h"
#include "second_engine/matching/matcher/overlap.h"
#include "second_engine/matching/matcher/relaxation.h"
#include "second_engine/matching/matcher/score.h"
#include "second_engine/matching/matcher/warp.h"

namespace tevKNL {

using namespace matcher;

namespace {

struct SearchRules {
    int neighbourRadius;
    int hypothesesPerMinutia;
    int quorum;  ///< the fewest pairs that make an alignment
};

constexpr SearchRules kFullPrintRules{.neighbourRadius = 200, .hypothesesPerMinutia = 16, .quorum = 3};
constexpr SearchRules kPartialPrintRules{.neighbourRadius = 150, .hypothesesPerMinutia = 31, .quorum = 2};

constexpr Gradient kGradientTolerance{.rotation = 8, .dx = 12, .dy = 12};

// Token scores that tell how far an alignment came before it fell apart.
constexpr float kUnsupportedScore = 4;
constexpr float kDistortedScore = 5;

constexpr int kMinMergeScore = 11;

}  // namespace

CFtrMatch::CFtrMatch() = default;
CFtrMatch::~CFtrMatch() = default;

int32_t CFtrMatch::SetParams(const TevMatchArgs* args) {
    m_matchArgs = *args;
    m_result.Clear();
    return imgStd::kOk;
}

int32_t CFtrMatch::Match(const FtrRecord* a, const FtrRecord* b, FtrMatchResult* out) {
    if (out) out->Clear();
    if (!a || !b || !out) imgStd::throwEngineError(imgStd::kInvalidParameter);

    // The partial print is the one to be moved.
    const bool exchanges = a->header.dataType == kPartialDataType && b->header.dataType != kPartialDataType;
    const int32_t code = exchanges ? compare(*b, *a) : compare(*a, *b);
    *out = m_result;
    return code;
}

int32_t CFtrMatch::compare(const FtrRecord& a, const FtrRecord& b) {
    m_result.Clear();
    setFinalPairs(comparison(), {});
    if (const int32_t code = loadFtr1(&a)) return code;
    if (const int32_t code = loadFtr2(&b)) return code;
    return localMatch() ? globalMatch() : kNoMatch;
}

bool CFtrMatch::localMatch() {
    Comparison& work = comparison();
    const MatchSide& a = work.a;
    const MatchSide& b = work.b;
    const SearchRules& rules = work.involvesPartial() ? kPartialPrintRules : kFullPrintRules;

    for (MatchSide* side : {&work.a, &work.b}) {
        buildRidgeCnt(*side);
        buildLocal(*side, rules.neighbourRadius);
    }

    const auto formHypotheses =
        hasStrongCore(a.record) && hasStrongCore(b.record) ? coreHypotheses : pairHypotheses;
    if (!formHypotheses(a, b, m_matchArgs, work.hypotheses)) return false;
    keepTopHyp(work.hypotheses, rules.hypothesesPerMinutia);
    refineRotations(a, b, work.hypotheses);
    relaxScores(a, b, work.hypotheses);

    if (!selectAlignment(a, b, work.hypotheses, rules.quorum, work.alignment)) return false;
    pairShifts(a, b, work.hypotheses, work.alignment);
    if (!checkSupport(work.alignment, rules.quorum)) {
        m_result.score = kUnsupportedScore;
        return false;
    }

    const auto outcome =
        blockDeformation(b, work.alignment, kGradientTolerance, rules.quorum, work.deformation);
    if (outcome == DeformationOutcome::kTooFewPairs) m_result.score = kDistortedScore;
    return outcome == DeformationOutcome::kFound;
}

int32_t CFtrMatch::globalMatch() {
    Comparison& work = comparison();
    const CellField& field = work.deformation.field;

    copyInUse(work.b.record, work.warpedB);
    work.warpedB.header.cropX = work.a.record.header.cropX;
    work.warpedB.header.cropY = work.a.record.header.cropY;
    warpMinutiae(work.warpedB, work.alignment, field);
    if (work.usesCells()) {
        warpCells(work.b, work.alignment, transferCellField(field, work.alignment, work.a.grid),
                  work.warpedB);
    }

    if (!finalPairing(work)) return kNoMatch;
    overlapFlagsByHull(work);
    const Verdict verdict = finalScore(work, fuseFactors(work));
    m_result.score = verdict.score;
    return verdict.isConclusive ? kMatch : kNoMatch;
}

int32_t CFtrMatch::Merge(const FtrRecord* samples, int32_t count, FtrRecord* out, FtrMatchResult* result) {
    if (count < 1) return kNoMatch;
    if (!samples || !out || !result) imgStd::throwEngineError(imgStd::kInvalidParameter);
    if (count == 1) {
        *out = samples[0];
        return kMatch;
    }

    int best = 0;
    int bestTotal = 0;
    for (int sample = 0; sample < count; ++sample) {
        int total = 0;
        for (int other = 0; other < count; ++other) {
            if (other == sample) continue;
            Match(&samples[sample], &samples[other], result);
            total += static_cast<int>(result->score);
        }
        if (total > bestTotal) {
            best = sample;
            bestTotal = total;
        }
    }
    if (bestTotal < kMinMergeScore) {
        out->Reset();
        return kNoMatch;
    }
    const int meanScore = bestTotal / (count - 1);
    result->score = static_cast<float>(meanScore);

    const FtrRecord base = samples[best];  // a copy, because `out` may be one of the samples
    MergedRecord merged{base};
    for (int sample = 0; sample < count; ++sample) {
        if (sample == best) continue;
        compare(merged.record, samples[sample]);
        mergeAddMinu(merged, comparison());
    }
    keepBestMinutiae(merged, count, m_matchArgs.matchMaxMinuNum);
    mergeRebase(merged.record, base, *out);
    return imgStd::kOk;
}

int32_t CFtrMatch::loadFtr1(const FtrRecord* record) { return load(record, comparison().a); }

int32_t CFtrMatch::loadFtr2(const FtrRecord* record) { return load(record, comparison().b); }

int32_t CFtrMatch::load(const FtrRecord* record, MatchSide& side) const {
    if (!record || record->header.level <= kLevelEmpty) return imgStd::kInvalidParameter;
    side.load(*record);
    return record->header.minuCount < m_matchArgs.matchMinMinuNum ? imgStd::kNoUsableContent : imgStd::kOk;
}

int32_t CFtrMatch::Reset() {
    if (m_comparison) m_comparison->a.record.header.minuCount = 0;
    m_result.Clear();
    return imgStd::kOk;
}

Comparison& CFtrMatch::comparison() {
    // Not value-initialised, which would clear the room that its lists and grids may never use.
    if (!m_comparison) m_comparison = std::make_unique_for_overwrite<Comparison>();
    return *m_comparison;
}

}  // namespace tevKNL
