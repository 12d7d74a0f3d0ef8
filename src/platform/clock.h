#pragma once
// The host's clock: the local time, the time of day, a pause.
#include "platform/wall_clock.h"

namespace kestral::platform {

// The host's own local time now (the clock alone, no stand-in).
WallClock hostWallClock();

double timeOfDay();  // seconds since midnight
void sleepMilliseconds(long milliseconds);

}  // namespace kestral::platform
