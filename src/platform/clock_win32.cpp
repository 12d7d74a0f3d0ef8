// The time of day and a pause on Windows.
#include <windows.h>

#include "platform/terminal.h"

namespace kestral::platform {

double timeOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

void sleepMilliseconds(long milliseconds) {
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace kestral::platform
