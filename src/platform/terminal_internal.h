#pragma once
// What the platform's keyboard and interrupt code need of each other; not for
// the rest of the program.

namespace kestral::platform::detail {

// Puts the keyboard back as it was before prepareKeyboard; safe in a signal handler.
void restoreKeyboardFromSignal();

// An exception nobody caught: the terminal put back and the unfinished
// output dropped before the abort.
[[noreturn]] void restoreAndTerminate();

// Removes the pending temporary files, those not yet in place; safe in a signal handler.
void removePendingTemporary();

}  // namespace kestral::platform::detail
