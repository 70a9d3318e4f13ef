#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/matching/pair_table/match_result.h"

/// Comparisons of CompactTpls by the pair-table matcher, one to one and one to many.
///
/// `result` may be null; a `size` that is neither of the two gives kBadArgument. A null template gives
/// kNullTemplate, one that cannot be decoded safely kInvalidTemplate, and a lack of memory kNoWorkspace. A
/// template passed as a bare pointer must be as long as its own header says.
namespace primary {

/// Returns kMatchCompleted with the score in `result`, or kWrongGalleryState while a gallery is loaded.
///
/// A first score within the context's two-way range is averaged with that of the reverse comparison, and
/// the alignment and pairs in `result` are then those of the reverse comparison.
int DevAlgMatch(common::ByteSpan probe, common::ByteSpan gallery, MatchResult* result, AlgContext& context);
int DevAlgMatch(const uint8_t* probe, const uint8_t* gallery, MatchResult* result, AlgContext& context);

/// Prepares a template once, to be the first of many comparisons. Returns kOk, or kWrongGalleryState when
/// one is loaded already. The three gallery operations take the default context for a null one, and return
/// kNoDefaultContext when there is none.
int DevAlgLoadGallery(const uint8_t* tpl, AlgContext* context);

/// Scores `tpl` as DevAlgMatch(loaded, tpl) does; the alignment and pairs always lay `tpl` on the loaded
/// template. Returns kOk when the score exceeds `galleryThreshold`, else kNoMatch, or kWrongGalleryState.
int DevAlgMatchGallery(const uint8_t* tpl, MatchResult* result, AlgContext* context);

/// Returns kOk, or kWrongGalleryState when nothing is loaded.
int DevAlgUnloadGallery(AlgContext* context);

}  // namespace primary
