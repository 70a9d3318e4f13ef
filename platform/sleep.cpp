#include "platform/sleep.h"

#include "platform/win32.h"

namespace platform {

void sleep(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace platform
