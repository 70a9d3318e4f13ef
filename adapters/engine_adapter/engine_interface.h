#pragma once

#include "platform/winbio.h"

namespace adapter {

/// The table that the biometric service calls through. No exception leaves any of its slots.
extern const WINBIO_ENGINE_INTERFACE kEngineInterface;

}  // namespace adapter
