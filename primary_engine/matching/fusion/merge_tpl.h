#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/matching/fusion/fused_minutiae.h"
#include "primary_engine/matching/pair_table/match_result.h"

/// Enrolment fusion: three CompactTpls of one finger become one, of the minutiae that they confirm to each
/// other. It lies in the frame of the base impression, the one with most partners in the other two, and has
/// that impression's singular points, ridge ratio and orientation map.
///
/// The operations return the index 0..2 of the base and set `length`, or give kNoDefaultContext,
/// kWrongGalleryState, kNullTemplate, kNoWorkspace (memory is short) or kInvalidTemplate. `out` has room for
/// what encodeCompactTpl writes under the context. Their first argument is not used.
namespace primary {

/// One comparison of the fusion.
struct FusionPair {
    const FtrSet* probe = nullptr;
    FtrSet gallery;  ///< A copy, whose minutiae the comparison moves into the probe's frame.
    MatchResultWithPairs result;
};

/// Compares in one direction only and returns the score. Needs `params.workspace`; can throw std::bad_alloc.
int matchCapturePairs(FusionPair& pair, int threshold, const MatchParams& params);

enum class FusionRule {
    kSameFingerOnly,  ///< Give kNoMatch unless all six comparisons reach the context's `enrolThreshold`.
    kAverage,         ///< Fuse whatever matches, then remove minutiae that have come to lie on one another.
};

/// What the operations below do, for templates of known size. A null context stands for the default one.
int fuseTemplates(const std::array<common::ByteSpan, kFusedImpressions>& tpls, FusionRule rule, uint8_t* out,
                  int* length, AlgContext* context);

/// Fuses `tpls[0..2]` by FusionRule::kSameFingerOnly.
int DevAlgMergeTpl(int unused, const uint8_t* const* tpls, uint8_t* out, int* length, AlgContext* context);

/// Fuses `tpls[0..2]` by FusionRule::kAverage.
int DevAlgMergeTplAvg(int unused, const uint8_t* const* tpls, uint8_t* out, int* length, AlgContext* context);

/// The same two, but a null context gives kNoContext.
int DevAlgMergeTpl3(int unused, const uint8_t* first, const uint8_t* second, const uint8_t* third,
                    uint8_t* out, int* length, AlgContext* context);
int DevAlgMergeTplAvg3(int unused, const uint8_t* first, const uint8_t* second, const uint8_t* third,
                       uint8_t* out, int* length, AlgContext* context);

}  // namespace primary
