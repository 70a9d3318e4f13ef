#pragma once

#include "platform/win32.h"

// The two control codes that the sensor's driver must answer.

/// Takes no input; the reply is exactly one SensorAttributes.
constexpr DWORD IOCTL_BIOMETRIC_GET_ATTRIBUTES = 0x440010;

struct SensorAttributes {
    UCHAR NotRead[16];
    ULONG ImageWidth;
    ULONG ImageHeight;
};
static_assert(sizeof(SensorAttributes) == 24);

/// The sensor's private code. What its input and reply mean is the driver's business.
constexpr DWORD kVendorControlCode = 0x442000;
constexpr SIZE_T kVendorInputSize = 12;
constexpr SIZE_T kVendorReplySize = 20;
