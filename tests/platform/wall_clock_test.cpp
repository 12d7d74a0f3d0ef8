/*
 * Checks how a written time becomes a WallClock, first through parseWallClock directly, then
 * through wallClockNow with KESTRAL_TEST_NOW set. A table pairs accepted and refused texts with
 * the fields expected of them. The second test gives the variable a good value, then a bad one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/wall_clock.h"
#include "support/host_environment.h"

namespace kestral::platform {
namespace {

using testsupport::ScopedEnv;

// A valid row must carry the date 2026-12-20, which the loop compares as constants; hour and
// utcOffsetMinutes count only when valid is true.
struct ClockCase {
    const char* text;
    bool valid;
    int hour;
    int utcOffsetMinutes;
};

TEST(WallClock, AFixedTimeIsReadWithItsOffsetAndAnythingElseRefused) {
    const ClockCase cases[] = {
        {"2026-12-20T02:49:00", true, 2, 0},
        {"2026-12-20T02:49:00Z", true, 2, 0},
        {"2026-12-20T23:05:09+01:00", true, 23, 60},
        {"2026-12-20T02:49:00-05:30", true, 2, -330},
        {"2026-12-20 02:49:00", false, 0, 0},
        {"2026-13-20T02:49:00", false, 0, 0},
        {"2026-12-20T24:00:00", false, 0, 0},
        {"2026-12-20T02:49:00+1", false, 0, 0},
        {"", false, 0, 0},
        {"12-20-26", false, 0, 0},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WallClock> clock = parseWallClock(c.text);
        ASSERT_EQ(clock.has_value(), c.valid);
        // A refused text leaves the optional empty, and dereferencing it below would be undefined.
        if (!c.valid) continue;
        EXPECT_EQ(clock->year, 2026);
        EXPECT_EQ(clock->month, 12);
        EXPECT_EQ(clock->day, 20);
        EXPECT_EQ(clock->hour, c.hour);
        // The sign covers the minutes too: -05:30 is -(5 * 60 + 30) = -330. A text without an
        // offset gives 0, as Z does.
        EXPECT_EQ(clock->utcOffsetMinutes, c.utcOffsetMinutes);
    }
}

TEST(WallClock, TheTestTimeStandsInForTheClockOnlyWhenItIsWellFormed) {
    {
        ScopedEnv fixed("KESTRAL_TEST_NOW", "2001-02-03T04:05:06+02:00");
        const WallClock clock = wallClockNow();
        EXPECT_EQ(clock.year, 2001);
        EXPECT_EQ(clock.second, 6);
        EXPECT_EQ(clock.utcOffsetMinutes, 120);
    }
    ScopedEnv garbled("KESTRAL_TEST_NOW", "yesterday");
    const WallClock clock = wallClockNow();
    // The host's own clock then: the same year, unless the year turned between the calls.
    EXPECT_LE(std::abs(clock.year - hostWallClock().year), 1);
}

}  // namespace
}  // namespace kestral::platform
