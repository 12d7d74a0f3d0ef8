#pragma once
// What the Windows twins of the host services share; not for the rest of the
// program. Names go between the program's code page 437 texts and the wide
// (UTF-16) Windows API, which reaches every name whatever the console's code
// page; failures go from the system's error codes to the errno values the
// services report.
#include <windows.h>

#include <string>
#include <string_view>

namespace kestral::platform::detail {

// Each code page 437 byte as the character a PC shows for it; bytes below
// 0x20 stay control characters, which no file name may hold.
std::wstring wideName(std::string_view cp437);

// The reverse; a character code page 437 lacks becomes "?", which no
// existing name can then match.
std::string cp437Name(std::wstring_view wide);

// A host path (absolute, in the services' form) for the wide API: as
// wideName, and past the length the plain forms take (MAX_PATH, less room for
// a file name in a folder) in the \\?\ form that reaches 32,767 characters.
std::wstring widePath(std::string_view hostPath);

// Whether the last component of a host path is a name Windows keeps for a
// device in every folder (NUL, CON, COM1, "nul.txt"; path_kind_win32.cpp).
bool isDeviceName(std::string_view hostPath);

// The Ctrl-C handler waits here while holdInterrupts holds it back
// (pending_temporary_win32.cpp).
void waitWhileInterruptsHeld();

// ---- The console's own calls (console_calls_win32.cpp) ----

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

// The console's code page and colours as they were before the run, put back
// once (terminal_win32.cpp); safe from the Ctrl-C handler's thread.
void restoreConsoleOutput();

}  // namespace kestral::platform::detail

namespace kestral::platform::hostio {

// The errno value of a Windows error where <cerrno> names the same failure,
// else kHostCodeBase + the Windows error.
int failureOfWindows(unsigned long error);
// The same for GetLastError.
int lastFailure();

}  // namespace kestral::platform::hostio
