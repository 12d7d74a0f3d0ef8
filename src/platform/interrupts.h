#pragma once
// A run cut short by Ctrl-C or a kill: the terminal put back in order and an
// unfinished bulletin removed before the program ends.

namespace kestral::platform {

// SIGINT and SIGTERM (Ctrl-C and Ctrl-Break, a close, where the host has no
// signals): put the terminal back in order (see setInterruptRestore), restore
// the keyboard, remove the pending temporary file (when set), exit with 130
// or 143.
void installInterruptHandlers();

// What the terminal needs when the run is cut short.
enum class InterruptRestore {
    Nothing,      // nothing was drawn, or the screen is already back in order
    WholeScreen,  // the whole screen scrolls again, plain attributes, a fresh
                  // line at the bottom: for the height the terminal has when
                  // the run is cut short, whatever a resize made of it
};
void setInterruptRestore(InterruptRestore restore);

// A temporary file to remove when the run is cut short (an output being
// written); nullptr or "" when there is none. Copied; a path of 4096 bytes or
// more is not kept (none is set).
void setPendingTemporary(const char* hostPath);

}  // namespace kestral::platform
