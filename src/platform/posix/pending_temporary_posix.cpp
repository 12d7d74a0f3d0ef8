// The bulletin being written, kept where a signal handler can remove it when
// the run is cut short, and the interrupts held back while it is made, on a
// POSIX host.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/pending_temporary.h"
#include "platform/posix/interrupt_signals_posix.h"

namespace kestral::platform {

namespace {

// What the signal handler reads is plain data set before it can run.
constexpr std::size_t kLongestPath = 4096;
char gPendingTemporary[kPendingTemporaries][kLongestPath];
volatile sig_atomic_t gPendingSet[kPendingTemporaries] = {};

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
    for (int slot = 0; slot < kPendingTemporaries; ++slot)
        if (gPendingSet[slot] != 0) unlink(gPendingTemporary[slot]);
}

}  // namespace detail

void holdInterrupts() {
    const sigset_t set = detail::interruptSignals();
    sigprocmask(SIG_BLOCK, &set, &gHeldBack);
}

void releaseInterrupts() {
    sigprocmask(SIG_SETMASK, &gHeldBack, nullptr);
}

int addPendingTemporary(const char* hostPath) {
    if (hostPath == nullptr) return -1;
    const std::size_t length = std::strlen(hostPath);
    if (length == 0 || length >= kLongestPath) return -1;
    for (int slot = 0; slot < kPendingTemporaries; ++slot) {
        if (gPendingSet[slot] != 0) continue;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        std::memcpy(gPendingTemporary[slot], hostPath, length + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is whole before it counts
        gPendingSet[slot] = 1;
        return slot;
    }
    return -1;
}

void dropPendingTemporary(int slot) {
    if (slot >= 0 && slot < kPendingTemporaries) gPendingSet[slot] = 0;
}

}  // namespace kestral::platform
