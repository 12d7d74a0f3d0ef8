#pragma once
// The standard streams: whether each is a terminal, whether the keyboard is
// at the screen, bytes passed as they are, styled text written.
#include <string_view>

namespace kestral::platform {

enum class StandardStream { Input, Output, Error };

bool isTerminal(StandardStream stream);

// Whether standard input is the very terminal that standard output shows,
// with this program in its foreground: only then do the keys typed at the
// screen reach the program (not with `< /dev/null`, another terminal, or a
// background job, whose keys go to the shell).
bool keyboardOnDisplay();

// Standard input, output and error pass bytes as they are, where the host's C
// runtime would otherwise turn line ends (Windows' text mode).
void passStandardStreamsAsBytes();

// Text with ANSI colour sequences (select graphic rendition, clear, home) and
// UTF-8 characters written to standard output: as it is, or on a console
// that takes no such sequences, carried out through the console's own calls.
// False when it could not be written.
bool writeStyledOutput(std::string_view text);

}  // namespace kestral::platform
