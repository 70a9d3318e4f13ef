#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/ftr_set.h"

/// The library's template: the letter 'O', then a CompactTpl of the primary engine that holds what the
/// settings ask for, the deviations and the orientation map among it. It is never longer than
/// kQvxMiniMaxTplSize.
namespace mini {

constexpr uint8_t kMiniTplMagic = 'O';

/// Writes the template of `features` to `out`, keeping as many minutiae, in their order, as leave room for
/// the rest. Returns its length, or a negative code when `out` cannot hold even the template without
/// minutiae.
int encodeMiniTpl(const primary::FtrSet& features, const primary::ExtractParams& options,
                  common::MutableByteSpan out);

/// The CompactTpl inside the template at `tpl`, or no bytes when `tpl` is null or does not start with 'O'.
/// Only the first kQvxMiniMaxTplSize bytes are ever looked at.
common::ByteSpan miniTplPayload(const uint8_t* tpl);

}  // namespace mini
