#pragma once

#include "adapters/engine_adapter/sensor_mode.h"
#include "platform/device_io.h"
#include "platform/process_heap.h"
#include "platform/winbio.h"
#include "primary_engine/extraction/alg_context.h"

namespace adapter {

constexpr int32_t kMatchThreshold = 48;

/// The samples collected for one finger: whole records, end to end.
struct EnrollmentState {
    bool InProgress = false;
    uint8_t SampleCount = 0;
    platform::HeapBlock Template;  ///< Has room for the records of a complete enrolment.
    size_t TemplateSize = 0;       ///< The bytes filled so far.

    [[nodiscard]] common::MutableByteSpan records() const { return Template.bytes().first(TemplateSize); }

    /// In progress, and not begun under another mode.
    [[nodiscard]] bool isOpenIn(SensorMode mode) const {
        return InProgress && Template.size() == mode.templateSize();
    }
};

/// All that one pipeline keeps between its attach and its detach.
struct ENGINE_CONTEXT : platform::OnProcessHeap {
    primary::AlgContextPtr AlgHandle;
    platform::HeapBlock FeatureSet;  ///< The record of the last accepted sample, if there is one.
    EnrollmentState Enrollment;
    int32_t MatchThreshold = kMatchThreshold;  ///< A match scores above it; an enrolment asks at least this.
    int32_t LastScore = 0;
    bool LastMatch = false;
    WINBIO_BIR_PURPOSE Purpose = 0;         ///< Of the last accepted sample.
    WINBIO_REJECT_DETAIL RejectDetail = 0;  ///< Why the last update of the enrolment was rejected.
    platform::OverlappedIo Overlapped;

    [[nodiscard]] size_t FeatureSetSize() const { return FeatureSet.size(); }

    /// A feature set made under another mode does not count.
    [[nodiscard]] bool hasFeatureSet(SensorMode mode) const {
        return FeatureSetSize() == mode.g_nTplRecordSize;
    }
};

/// Null when the pipeline is not attached.
inline ENGINE_CONTEXT* engineContext(const WINBIO_PIPELINE& pipeline) {
    return static_cast<ENGINE_CONTEXT*>(pipeline.EngineContext);
}

/// The pipeline's context if an enrolment is open on it in this mode, else null.
inline ENGINE_CONTEXT* enrollingContext(const WINBIO_PIPELINE& pipeline, SensorMode mode) {
    ENGINE_CONTEXT* context = engineContext(pipeline);
    return context != nullptr && context->Enrollment.isOpenIn(mode) ? context : nullptr;
}

inline void _AdapterDestroyEnrollmentTemplate(ENGINE_CONTEXT& context) { context.Enrollment = {}; }

template <typename... Pointees>
bool anyNull(const Pointees*... pointers) {
    return ((pointers == nullptr) || ...);
}

}  // namespace adapter
