// The bulletin being written, kept where a signal handler can remove it when
// the run is cut short, and the interrupts held back while it is made, on a
// POSIX host.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/interrupt_signals_posix.h"
#include "platform/interrupts.h"
#include "platform/terminal_internal.h"

namespace kestral::platform {

namespace {

// What the signal handler reads is plain data set before it can run.
char gPendingTemporary[4096];
volatile sig_atomic_t gPendingSet = 0;

sigset_t gHeldBack;  // the mask holdInterrupts replaced

}  // namespace

namespace detail {

sigset_t interruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kInterruptSignals) sigaddset(&set, signalNumber);
    return set;
}

void removePendingTemporary() {
    if (gPendingSet != 0) unlink(gPendingTemporary);
}

}  // namespace detail

void holdInterrupts() {
    const sigset_t set = detail::interruptSignals();
    sigprocmask(SIG_BLOCK, &set, &gHeldBack);
}

void releaseInterrupts() {
    sigprocmask(SIG_SETMASK, &gHeldBack, nullptr);
}

void setPendingTemporary(const char* hostPath) {
    gPendingSet = 0;
    if (hostPath == nullptr) return;
    const std::size_t length = std::strlen(hostPath);
    if (length == 0 || length >= sizeof gPendingTemporary) return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(gPendingTemporary, hostPath, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is whole before it counts
    gPendingSet = 1;
}

}  // namespace kestral::platform
