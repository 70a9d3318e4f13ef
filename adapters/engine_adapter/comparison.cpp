#include "adapters/engine_adapter/comparison.h"

#include "adapters/engine_adapter/logger.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/matching/verify.h"

namespace adapter {
namespace {

/// The size of the records in a stored template, or 0 when no mode writes a template of this size.
size_t recordSizeIn(common::ByteSpan stored) {
    for (const SensorMode mode : {kSmallSensorMode, kLargeSensorMode}) {
        if (stored.size() == mode.templateSize()) return mode.g_nTplRecordSize;
    }
    return 0;
}

}  // namespace

int scoreRecords(ENGINE_CONTEXT& context, TplRecord first, TplRecord second) {
    return primary::DevAlgVerify(first.payloadArea(), second.payloadArea(), context.AlgHandle.get());
}

bool couldNotRun(int score) { return score == primary::kOutOfMemory || score == primary::kComparisonFailed; }

HRESULT _AdapterCompareTemplateToCurrentFeatureSet(ENGINE_CONTEXT& context, SensorMode mode,
                                                   common::ByteSpan featureSet, common::ByteSpan stored,
                                                   WINBIO_REJECT_DETAIL& rejectDetail) {
    const auto damaged = [&rejectDetail](const LogText& why) {
        rejectDetail = WINBIO_FP_MERGE_FAILURE;
        return fail(WINBIO_E_BAD_CAPTURE, why);
    };

    const size_t recordSize = recordSizeIn(stored);
    if (featureSet.size() != mode.g_nTplRecordSize || recordSize == 0) return damaged("Size is wrong");
    const TplRecord probe{featureSet};
    if (!probe.isIntact()) return damaged("crc failed 1");

    for (size_t offset = 0; offset < stored.size(); offset += recordSize) {
        const TplRecord record{stored.subspan(offset, recordSize)};
        if (!record.isIntact()) return damaged("crc failed 2");

        const int score = scoreRecords(context, probe, record);
        if (score > context.MatchThreshold) {
            log(LogLevel::Trace, "DevAlgVerify return: %d", score);
            rejectDetail = 0;
            context.LastMatch = true;
            context.LastScore = score;
            return S_OK;
        }
        log(LogLevel::Trace, "DevAlgVerify failed return: %d", score);
        if (couldNotRun(score)) return E_OUTOFMEMORY;
        if (score < 0) break;
    }
    return WINBIO_E_NO_MATCH;
}

}  // namespace adapter
