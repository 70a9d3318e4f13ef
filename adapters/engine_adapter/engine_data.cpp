// Hands the samples of an open enrolment to the service.

#include <algorithm>

#include "adapters/engine_adapter/engine_context.h"
#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/slots.h"

namespace adapter {
namespace {

/// What precedes the data.
struct BirHeads {
    WINBIO_BIR bir;
    WINBIO_BIR_HEADER header;
};
static_assert(sizeof(BirHeads) == kBirDataOffset);

/// Fills in zeroed heads member by member, so that no stray bytes leave in their padding.
void describeVendorData(BirHeads& heads, size_t size, WINBIO_BIR_PURPOSE purpose) {
    heads.bir.HeaderBlock = kBirHeaderBlock;
    heads.bir.VendorDataBlock = {.Size = static_cast<ULONG>(size), .Offset = kBirDataOffset};
    heads.header.ValidFields = 0x1FC0;
    heads.header.HeaderVersion = 0x11;
    heads.header.PatronHeaderVersion = 0x11;
    heads.header.DataFlags = 0x88;  // Processed, and the option mask is present.
    heads.header.Type = WINBIO_TYPE_FINGERPRINT;
    heads.header.Purpose = purpose;
    heads.header.DataQuality = -1;  // Not set.
}

HRESULT _CreateBirFromAdapterData(const ENGINE_CONTEXT* context, WINBIO_BIR_DATA_FLAGS flags,
                                  platform::HeapBlock& bir) {
    constexpr HRESULT kWrongState = WINBIO_E_INVALID_DEVICE_STATE;
    if (context == nullptr) return fail(kWrongState, "Invalid pointer paramters.");
    log(LogLevel::Error, "Export flags: 0x%lx.", ULONG{flags});
    if (flags != WINBIO_DATA_FLAG_RAW) return fail(E_INVALIDARG, "Flags not supported.");
    const EnrollmentState& enrollment = context->Enrollment;
    if (enrollment.SampleCount == 0) return fail(kWrongState, "pEngineContext->Enrollment.SampleCount == 0.");
    if (!enrollment.isOpenIn(currentSensorMode())) return fail(kWrongState, "InProgress");

    const common::ByteSpan data =
        enrollment.TemplateSize > 0 ? enrollment.records() : context->FeatureSet.bytes();
    if (data.empty()) return fail(kWrongState, "No template in engine context.");

    bir = platform::HeapBlock{kBirDataOffset + data.size()};
    if (!bir) return fail(E_OUTOFMEMORY, "Failed to allocate bir data buffer.");
    describeVendorData(*reinterpret_cast<BirHeads*>(bir.bytes().data()), data.size(), context->Purpose);
    std::ranges::copy(data, bir.bytes().data() + kBirDataOffset);
    return S_OK;
}

}  // namespace

HRESULT EngineAdapterExportEngineData(WINBIO_PIPELINE* pipeline, WINBIO_BIR_DATA_FLAGS flags,
                                      WINBIO_BIR** sampleBuffer, SIZE_T* sampleSize) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, sampleBuffer, sampleSize)) return E_POINTER;
    if (flags < WINBIO_DATA_FLAG_RAW) return E_INVALIDARG;

    platform::HeapBlock bir;
    const HRESULT result = _CreateBirFromAdapterData(engineContext(*pipeline), flags, bir);
    if (FAILED(result)) return result;
    *sampleSize = bir.size();
    *sampleBuffer = static_cast<WINBIO_BIR*>(bir.release());
    return S_OK;
}

}  // namespace adapter
