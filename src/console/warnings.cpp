/*
 * Writes a warning to the error stream at once in plain mode and puts it into heldWarnings in the
 * other modes, from where a later call prints the kept ones in order of arrival.
 */
#include "console/warnings.h"

#include <cstdio>
#include <string>

#include "console/whole_line.h"

namespace kestral::console {

namespace {

void writeWarning(const ConsoleState& console, std::string_view text) {
    writeWholeLine(console.errorOut != nullptr ? console.errorOut : stderr, {}, text);
}

}  // namespace

void warn(ConsoleState& console, std::string_view text) {
    // The configuration test (Silent) lists them in its report instead.
    if (console.mode != DisplayMode::Plain)
        console.heldWarnings.emplace_back(text);
    else
        writeWarning(console, text);
}

void writeHeldWarnings(ConsoleState& console) {
    for (const std::string& text : console.heldWarnings) writeWarning(console, text);
    // Emptied so that a second call prints nothing twice.
    console.heldWarnings.clear();
}

}  // namespace kestral::console
