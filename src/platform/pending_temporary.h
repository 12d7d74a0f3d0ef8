#pragma once
// The temporary files not yet in place, removed when the run is cut short,
// and the interrupts held back while one is made and registered.

namespace kestral::platform {

// Holds the interrupts back, and lets them through again (one held on to
// arrives then), around a step that must not be cut in two: a temporary file
// made and registered for removal.
void holdInterrupts();
void releaseInterrupts();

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

namespace kestral::platform::detail {

// Removes the pending temporary files, those not yet in place; safe in a
// signal handler (the interrupts' own use).
void removePendingTemporary();

}  // namespace kestral::platform::detail
