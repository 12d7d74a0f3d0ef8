#pragma once
// Warnings for the sysop: the run goes on, but a bulletin figure deserves a
// look. Each is one line on standard error, so standard output keeps exactly
// the progress messages.
#include <string_view>

#include "console/console_state.h"

namespace kestral::console {

// Plain mode writes the line at once; on a terminal it is kept until the end
// of the run has handed the screen back, so the frame is never disturbed.
void warn(ConsoleState& console, std::string_view text);

// Writes the kept lines, in order, and forgets them; endRun calls it last.
void writeHeldWarnings(ConsoleState& console);

}  // namespace kestral::console
