#pragma once
// What the Ctrl-C handler needs of the pending temporaries on Windows.

namespace kestral::platform::detail {

// The Ctrl-C handler waits here while holdInterrupts holds it back.
void waitWhileInterruptsHeld();

}  // namespace kestral::platform::detail
