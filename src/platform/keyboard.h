#pragma once
// The keyboard: the keys typed at the screen, each at once and without echo.

namespace kestral::platform {

// One waiting key, consumed; false when none. Never waits.
bool keyWaiting();

// Puts standard input (when it is a terminal) into a mode that gives each key
// at once, without echo, for the run; restoreTerminal undoes it and is safe
// to call more than once.
void prepareKeyboard();
void restoreTerminal();

}  // namespace kestral::platform

namespace kestral::platform::detail {

// Puts the keyboard back as it was before prepareKeyboard; safe in a signal
// handler (the interrupts' own use).
void restoreKeyboardFromSignal();

}  // namespace kestral::platform::detail
