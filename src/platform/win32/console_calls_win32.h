#pragma once
// The console's own calls, for a console that takes no control sequences.
#include <windows.h>

#include <string_view>

namespace kestral::platform::detail {

HANDLE consoleOutput();
bool isConsole(HANDLE handle);
// The console's buffer and its visible window; false when there is no console.
bool consoleWindow(CONSOLE_SCREEN_BUFFER_INFO& info);
// The console's own PC attribute, which it draws in from now on, and which
// plain attributes and a clear of the window give.
void useConsoleAttribute(WORD attribute);

// How the characters between the control sequences are written: code page
// 437 bytes (the console set to code page 437) or UTF-8 (as wide characters).
enum class ConsoleText { CodePage437, Utf8 };
// A text of the few control sequences a terminal takes (cursor address, the
// colours of select graphic rendition, clear) and characters, carried out on
// the console; safe from the Ctrl-C handler's thread.
void carryOutOnConsole(std::string_view text, ConsoleText bytes);

}  // namespace kestral::platform::detail
