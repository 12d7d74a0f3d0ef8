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
// Holds the interrupts back, and lets them through again (one held on to
// arrives then), around a step that must not be cut in two: a temporary file
// made and registered for removal.
void holdInterrupts();
void releaseInterrupts();

// What the terminal needs when the run is cut short.
enum class InterruptRestore {
    Nothing,      // nothing was drawn, or the screen is already back in order
    WholeScreen,  // the whole screen scrolls again, plain attributes, a fresh
                  // line at the bottom: for the height the terminal has when
                  // the run is cut short, whatever a resize made of it
};
void setInterruptRestore(InterruptRestore restore);

// The temporary files to remove when the run is cut short: the output being
// written and those complete but not yet put in place, up to
// kPendingTemporaries at once (more than a run has outputs). Each path is
// copied; addPendingTemporary gives the slot it is kept in, or -1 when it is
// not kept (nullptr, "", a path of 4096 bytes or more, no slot free).
inline constexpr int kPendingTemporaries = 32;
int addPendingTemporary(const char* hostPath);
// The file of that slot is no longer to be removed (-1 is no slot).
void dropPendingTemporary(int slot);

}  // namespace kestral::platform
