// The run's wall-clock time: the host's clock, or the fixed time a test sets.
#include "platform/wall_clock.h"
#include "platform/clock.h"

#include "platform/dos/host_environment.h"

namespace kestral::platform {

namespace {

// Reads exactly count decimal digits; a sign or a blank fails. On failure value may hold part of
// the number, so it counts only after true.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<WallClock> parseWallClock(std::string_view text) {
    // 2026-12-20T02:49:00 is 19 characters; the offset follows.
    WallClock clock;
    // The length is tested first, so the fixed positions after it can be read.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!readDigits(text, 0, 4, clock.year) || !readDigits(text, 5, 2, clock.month) ||
        !readDigits(text, 8, 2, clock.day) || !readDigits(text, 11, 2, clock.hour) ||
        !readDigits(text, 14, 2, clock.minute) || !readDigits(text, 17, 2, clock.second))
        return std::nullopt;
    // Digits alone cannot give a negative number, so hour, minute and second need only an upper
    // limit.
    if (clock.month < 1 || clock.month > 12 || clock.day < 1 || clock.day > 31 || clock.hour > 23 ||
        clock.minute > 59 || clock.second > 59)
        return std::nullopt;
    const std::string_view offset = text.substr(19);
    // Without an offset, or with Z, utcOffsetMinutes keeps its 0.
    if (offset.empty() || offset == "Z") return clock;
    int hours = 0;
    int minutes = 0;
    if (offset.size() != 6 || (offset[0] != '+' && offset[0] != '-') || offset[3] != ':' ||
        !readDigits(offset, 1, 2, hours) || !readDigits(offset, 4, 2, minutes) || hours > 23 ||
        minutes > 59)
        return std::nullopt;
    // The sign applies to hours and minutes together: -05:30 gives -(5 * 60 + 30), or -330.
    clock.utcOffsetMinutes = (offset[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    return clock;
}

WallClock wallClockNow() {
    if (const auto fixed = environmentValue("KESTRAL_TEST_NOW")) {
        if (const auto clock = parseWallClock(*fixed)) return *clock;
    }
    return hostWallClock();
}

}  // namespace kestral::platform
