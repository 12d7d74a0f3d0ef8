#pragma once
// Names between the program's code page 437 texts and the wide (UTF-16)
// Windows API, which reaches every name whatever the console's code page.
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

}  // namespace kestral::platform::detail
