#pragma once
// What the Windows twins of the host services share; not for the rest of the
// program. Names go between the program's code page 437 texts and the wide
// (UTF-16) Windows API, which reaches every name whatever the console's code
// page; failures go from the system's error codes to the errno values the
// services report.
#include <string>
#include <string_view>

namespace kestral::platform::detail {

// Each code page 437 byte as the character a PC shows for it; bytes below
// 0x20 stay control characters, which no file name may hold.
std::wstring wideName(std::string_view cp437);

// The reverse; a character code page 437 lacks becomes "?", which no
// existing name can then match.
std::string cp437Name(std::wstring_view wide);

// The Ctrl-C handler waits here while holdInterrupts holds it back
// (pending_temporary_win32.cpp).
void waitWhileInterruptsHeld();

// The console's code page and colours as they were before the run, put back
// once; safe from the Ctrl-C handler's thread.
void restoreConsoleOutput();
// A text of the console's control sequences and code page 437 characters
// carried out on the console (the restore text of an interrupted run).
void carryOutOnConsole(std::string_view text);

}  // namespace kestral::platform::detail

namespace kestral::platform::hostio {

// The errno value of a Windows error where <cerrno> names the same failure,
// else kHostCodeBase + the Windows error.
int failureOfWindows(unsigned long error);
// The same for GetLastError.
int lastFailure();

}  // namespace kestral::platform::hostio
