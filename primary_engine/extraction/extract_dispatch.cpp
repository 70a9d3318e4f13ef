// Apart from the other entry points, because the small-sensor library links those and must not import itself.

#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/extract.h"

namespace primary {

int32_t DevAlgExtract(int32_t width, int32_t height, uint8_t* image, int32_t dpi, uint8_t* tpl,
                      int32_t* length, const AlgContext* context) {
    if (context == nullptr) return kNoContext;
    if (width > kNarrowSensorWidth)
        return DevAlgExtractCompact(width, height, image, dpi, tpl, length, context);

    void* handle = nullptr;
    int32_t result = QvxMiniCreate(&handle);
    if (result == kOk) result = QvxMiniExtract(handle, image, width, height, tpl, length, 0);
    QvxMiniDestroy(handle);
    return result;
}

}  // namespace primary
