#pragma once

/// The system's types and calls: the real ones on Windows, a layer of our own elsewhere.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#define QVX_EXPORT extern "C" __declspec(dllexport)

#else

#include "platform/win32_on_linux.h"

#define QVX_EXPORT extern "C" __attribute__((visibility("default")))

#endif
