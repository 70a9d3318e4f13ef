#pragma once

#include <cstddef>
#include <cstdint>

/// The four operations of the small-sensor library, QvxFingerMini. On Windows they are exported and
/// imported by ordinal only, so that the sensor maker's library can take the place of ours.
#ifdef _WIN32
#define QVX_MINI_API extern "C"
#else
#define QVX_MINI_API extern "C" __attribute__((visibility("default")))
#endif

/// The library writes no longer template than this and reads no further into one, whatever its bytes are.
/// It is what the adapter's smaller records hold.
constexpr size_t kQvxMiniMaxTplSize = 468;

/// Ordinal 1. Returns 0 and sets `handle`, or an error code.
QVX_MINI_API int32_t QvxMiniCreate(void** handle);

/// Ordinal 2. Turns `width` x `height` grey pixels into a template that starts with 'O'. Returns 0 and
/// sets `length`, or an error code. `reserved` is 0.
QVX_MINI_API int32_t QvxMiniExtract(void* handle, const uint8_t* image, int32_t width, int32_t height,
                                    uint8_t* tpl, int32_t* length, int32_t reserved);

/// Ordinal 3. Returns the score of two templates (above 48 is a match), or a negative error code. Both
/// `reserved` arguments are 0.
QVX_MINI_API int32_t QvxMiniMatch(void* handle, const uint8_t* first, int32_t reserved1,
                                  const uint8_t* second, int32_t reserved2);

/// Ordinal 4. Takes a null handle too.
QVX_MINI_API void QvxMiniDestroy(void* handle);
