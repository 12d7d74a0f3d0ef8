#pragma once
// A run cut short by Ctrl-C or a kill: the terminal put back in order and an
// unfinished bulletin removed before the program ends.
#include <string_view>

namespace kestral::platform {

// SIGINT and SIGTERM (Ctrl-C and Ctrl-Break, a close, where the host has no
// signals): write the restore text (when set), restore the keyboard, remove
// the pending temporary file (when set), exit with 130 or 143.
void installInterruptHandlers();
// The bytes that put the terminal back in order when the run is cut short;
// empty for none. A text of 256 bytes or more is not kept (none is set).
void setInterruptRestoreText(std::string_view bytes);
// A temporary file to remove when the run is cut short (an output being
// written); nullptr or "" when there is none. Copied; a path of 4096 bytes or
// more is not kept (none is set).
void setPendingTemporary(const char* hostPath);

}  // namespace kestral::platform
