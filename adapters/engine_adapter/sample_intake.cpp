// From a captured image to the pipeline's current feature set.

#include <algorithm>

#include "adapters/engine_adapter/engine_context.h"
#include "adapters/engine_adapter/finger_image.h"
#include "adapters/engine_adapter/logger.h"
#include "adapters/engine_adapter/sensor_control.h"
#include "adapters/engine_adapter/slots.h"
#include "adapters/engine_adapter/tpl_record.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/quality.h"

namespace adapter {
namespace {

using platform::HeapBlock;

constexpr int kLeastQuality = 40;

/// A shortage of memory is not the finger's fault.
HRESULT refusalFor(int engineResult) {
    return engineResult == primary::kOutOfMemory ? E_OUTOFMEMORY : WINBIO_E_BAD_CAPTURE;
}

/// Rates the image, extracts its template and makes the record around that the context's feature set.
HRESULT makeFeatureSet(ENGINE_CONTEXT& context, const FingerImage& image, SensorMode mode) {
    // The extractor draws over the pixels it is given.
    const HeapBlock pixels{image.pixels.size()};
    if (!pixels) return E_OUTOFMEMORY;
    std::ranges::copy(image.pixels, pixels.bytes().begin());

    log(LogLevel::Trace, "QvxEx_GetQuality start , width:%d, height:%d", image.width, image.height);
    const int quality = primary::QvxEx_GetQuality(image.width, image.height, pixels.bytes().data(), nullptr);
    if (quality < kLeastQuality)
        return fail(refusalFor(quality), "QvxEx_GetQuality failed, return %d", quality);
    log(LogLevel::Trace, "QvxEx_GetQuality end, return: %d", quality);

    const HeapBlock payload{mode.g_nTplRecordSize};
    if (!payload) return E_OUTOFMEMORY;
    log(LogLevel::Trace, "DevAlgExtract start");
    int length = 0;
    const int code = primary::DevAlgExtract(image.width, image.height, pixels.bytes().data(), image.dpi,
                                            payload.bytes().data(), &length, context.AlgHandle.get());
    if (code != primary::kOk) return fail(refusalFor(code), "DevAlgExtract failed, return %d", code);
    log(LogLevel::Trace, "DevAlgExtract end, return: %d, length: %d", code, length);

    context.FeatureSet = HeapBlock{mode.g_nTplRecordSize};
    if (!context.FeatureSet) return E_OUTOFMEMORY;
    _AdapterQUORVEXFormatKorrin(payload.bytes().first(std::min<size_t>(length, payload.size())), 0,
                                static_cast<uint8_t>(quality), context.FeatureSet.bytes());
    log(LogLevel::Trace, "_AdapterQUORVEXFormatKorrin end");
    return S_OK;
}

}  // namespace

HRESULT EngineAdapterAcceptSampleData(WINBIO_PIPELINE* pipeline, WINBIO_BIR* sampleBuffer, SIZE_T sampleSize,
                                      WINBIO_BIR_PURPOSE purpose, WINBIO_REJECT_DETAIL* rejectDetail) {
    const CallTrace trace{"Entered.", "Done."};
    if (anyNull(pipeline, sampleBuffer, rejectDetail)) return E_POINTER;
    *rejectDetail = 0;
    const auto image = readFingerImage({reinterpret_cast<const uint8_t*>(sampleBuffer), sampleSize});
    if (!image || purpose == 0) return E_INVALIDARG;
    ENGINE_CONTEXT* context = engineContext(*pipeline);
    if (context == nullptr) return WINBIO_E_INVALID_DEVICE_STATE;

    // Whatever becomes of this finger, the one before it must not sign in again.
    context->FeatureSet = {};
    log(LogLevel::Information, "purpose is 0x%lx. Sample size is 0x%lx, ", ULONG{purpose},
        static_cast<ULONG>(sampleSize));

    const HRESULT result = makeFeatureSet(*context, *image, currentSensorMode());
    log(LogLevel::Trace, "Release Imagedata");
    if (result == WINBIO_E_BAD_CAPTURE) *rejectDetail = WINBIO_FP_POOR_QUALITY;
    if (FAILED(result)) return result;

    context->Purpose = purpose;
    notifySensor(pipeline->SensorHandle, context->Overlapped);
    return S_OK;
}

}  // namespace adapter
