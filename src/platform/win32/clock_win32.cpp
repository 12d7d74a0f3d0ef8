// The time of day and a pause on Windows.
#include <windows.h>

#include "platform/clock.h"
#include "platform/wall_clock.h"

namespace kestral::platform {

double timeOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

WallClock hostWallClock() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    WallClock clock{local.wYear,   local.wMonth,  local.wDay, local.wHour,
                    local.wMinute, local.wSecond, 0};
    // The offset is the local time's distance from UTC, daylight saving included.
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    long bias = zone.Bias;
    if (kind == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    else if (kind == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    clock.utcOffsetMinutes = static_cast<int>(-bias);
    return clock;
}

void sleepMilliseconds(long milliseconds) {
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace kestral::platform
