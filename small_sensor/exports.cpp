#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"

int32_t QvxMiniCreate(void** handle) {
    *handle = nullptr;
    return primary::kOk;
}

int32_t QvxMiniExtract(void*, const uint8_t*, int32_t, int32_t, uint8_t*, int32_t*, int32_t) {
    return primary::kExtractionFailed;
}

int32_t QvxMiniMatch(void*, const uint8_t*, int32_t, const uint8_t*, int32_t) {
    return primary::kInvalidTemplate;
}

void QvxMiniDestroy(void*) {}
