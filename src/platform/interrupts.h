#pragma once
// A run cut short by Ctrl-C, a kill or a dropped session: the terminal put
// back in order and an unfinished bulletin removed before the program ends.

namespace kestral::platform {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-C and Ctrl-Break, a close, where
// the host has no signals): put the terminal back in order (see
// setInterruptRestore) and restore the keyboard, both only while the run is
// in the terminal's foreground, so the way out never waits on the terminal;
// remove the pending temporary file (when set); exit with 128 + the signal:
// 130, 143, 129, 131. A closed output pipe and a file-size limit do not end
// the run: the failed write reports them.
void installInterruptHandlers();

// What the terminal needs when the run is cut short.
enum class InterruptRestore {
    Nothing,      // nothing was drawn, or the screen is already back in order
    WholeScreen,  // the whole screen scrolls again, plain attributes, a fresh
                  // line at the bottom: for the height the terminal has when
                  // the run is cut short, whatever a resize made of it
};
void setInterruptRestore(InterruptRestore restore);

}  // namespace kestral::platform

namespace kestral::platform::detail {

// An exception nobody caught: the terminal put back and the unfinished
// output dropped before the abort.
[[noreturn]] void restoreAndTerminate();

}  // namespace kestral::platform::detail
