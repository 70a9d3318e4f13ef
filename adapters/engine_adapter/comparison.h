#pragma once

#include "adapters/engine_adapter/engine_context.h"
#include "adapters/engine_adapter/tpl_record.h"

namespace adapter {

/// The primary engine's score for two records, or its negative code. The order matters.
int scoreRecords(ENGINE_CONTEXT& context, TplRecord first, TplRecord second);

/// The matcher could not be set up, which says nothing about the finger.
bool couldNotRun(int score);

/// Compares one record of the current mode with a stored template of either mode, record by record, and
/// notes a match in the context.
///
/// S_OK at the first record that matches. WINBIO_E_NO_MATCH when none does, or at a payload that the engine
/// refuses. WINBIO_E_BAD_CAPTURE with WINBIO_FP_MERGE_FAILURE at a wrong size or a damaged record.
/// E_OUTOFMEMORY when the engine could not run the comparison.
HRESULT _AdapterCompareTemplateToCurrentFeatureSet(ENGINE_CONTEXT& context, SensorMode mode,
                                                   common::ByteSpan featureSet, common::ByteSpan stored,
                                                   WINBIO_REJECT_DETAIL& rejectDetail);

}  // namespace adapter
