// The bulletin being written, kept where a signal handler can remove it when
// the run is cut short, on a POSIX host.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/interrupts.h"
#include "platform/terminal_internal.h"

namespace kestral::platform {

namespace {

// What the signal handler reads is plain data set before it can run.
char gPendingTemporary[4096];
volatile sig_atomic_t gPendingSet = 0;

}  // namespace

namespace detail {

void removePendingTemporary() {
    if (gPendingSet != 0) unlink(gPendingTemporary);
}

}  // namespace detail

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
