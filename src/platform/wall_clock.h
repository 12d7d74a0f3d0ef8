// The run's date and time as the host's clock gives them.
#pragma once

#include <optional>
#include <string_view>

namespace kestral::platform {

// A local date and time, with its offset from UTC in minutes (east positive).
struct WallClock {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0;
};

// The local date and time now. KESTRAL_TEST_NOW, when set to a time of the
// form 2026-12-20T02:49:00 with an optional +01:00, -05:00 or Z, stands in for
// the clock: tests of what a run says about its date run on a fixed night,
// whatever day they are run on. A value of another form is ignored.
WallClock wallClockNow();

// KESTRAL_TEST_NOW's text read as a wall-clock time; nullopt when it is not of
// that form.
std::optional<WallClock> parseWallClock(std::string_view text);

}  // namespace kestral::platform
