#pragma once
// The signals that end the run as Ctrl-C does, on a POSIX host: shared by the
// handlers and by the hold kept while a bulletin's temporary file is made.
#include <signal.h>

namespace kestral::platform::detail {

inline constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The interrupt signals as a set.
sigset_t interruptSignals();

}  // namespace kestral::platform::detail
