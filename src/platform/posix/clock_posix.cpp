// The time of day and a pause on a POSIX host.
#include <time.h>

#include "platform/clock.h"
#include "platform/wall_clock.h"

namespace kestral::platform {

// Reads the real-time clock and breaks it down into local time with localtime_r, which fills the
// caller's own structure instead of a shared one.
double timeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // Seconds since local midnight by the clock's reading: 01:02:03.5 gives 3600 + 120 + 3.5 =
    // 3723.5.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(now.tv_nsec) / 1e9;
}

WallClock hostWallClock() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(local.tm_gmtoff / 60)};
}

void sleepMilliseconds(long milliseconds) {
    // The nanosecond part must stay below one second: 1500 becomes 1 s and 500000000 ns.
    timespec delay{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&delay, nullptr);
}

}  // namespace kestral::platform
