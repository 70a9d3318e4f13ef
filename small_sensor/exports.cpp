// The four operations that the primary engine imports. No exception leaves them.

#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "small_sensor/mini_engine.h"

namespace {

mini::MiniEngine* engineOf(void* handle) { return static_cast<mini::MiniEngine*>(handle); }

}  // namespace

int32_t QvxMiniCreate(void** handle) {
    if (!handle) return primary::kNullArgument;
    *handle = mini::MiniEngine::create();
    return *handle ? primary::kOk : primary::kOutOfMemory;
}

int32_t QvxMiniExtract(void* handle, const uint8_t* image, int32_t width, int32_t height, uint8_t* tpl,
                       int32_t* length, int32_t) {
    if (!handle || !image || !tpl || !length) return primary::kNullArgument;
    return engineOf(handle)->extract(image, width, height, tpl, *length);
}

int32_t QvxMiniMatch(void* handle, const uint8_t* first, int32_t, const uint8_t* second, int32_t) {
    if (!handle) return primary::kNullArgument;
    return engineOf(handle)->match(first, second);
}

void QvxMiniDestroy(void* handle) { delete engineOf(handle); }
