// SIGINT, SIGTERM, SIGHUP and SIGQUIT on a POSIX host: the terminal restored
// and the unfinished bulletin removed from the signal handler itself.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/interrupts.h"
#include "platform/terminal.h"
#include "platform/terminal_internal.h"

namespace kestral::platform {

namespace {

// Everything the signal handler reads is plain data set before it can run.
char gRestoreText[256];
volatile sig_atomic_t gRestoreLength = 0;
char gPendingTemporary[4096];
volatile sig_atomic_t gPendingSet = 0;

// The signals that end the run through onInterrupt.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t gHeldBack;  // the mask holdInterrupts replaced

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kInterrupts) sigaddset(&set, signalNumber);
    return set;
}

// Whether the run's process group is the foreground group of standard
// output's terminal; safe in a signal handler.
bool outputInForeground() {
    const pid_t foreground = tcgetpgrp(STDOUT_FILENO);
    return foreground >= 0 && foreground == getpgrp();
}

// Writes the restore text, when one is set and the terminal is the run's to
// write to; safe in a signal handler.
void writeRestoreText() {
    const int length = gRestoreLength;
    if (length > 0 && outputInForeground()) {
        ssize_t written = write(STDOUT_FILENO, gRestoreText, static_cast<std::size_t>(length));
        (void)written;
    }
}

void onInterrupt(int signalNumber) {
    writeRestoreText();
    detail::restoreKeyboardFromSignal();
    if (gPendingSet != 0) unlink(gPendingTemporary);
    _exit(128 + signalNumber);
}

}  // namespace

namespace detail {

void restoreAndTerminate() {
    writeRestoreText();
    restoreTerminal();
    if (gPendingSet != 0) unlink(gPendingTemporary);
    std::abort();
}

}  // namespace detail

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // One interrupt at a time; and the terminal's stop signals held back, so
    // that the handler's last writes to the terminal never stop the run.
    action.sa_mask = interruptSet();
    sigaddset(&action.sa_mask, SIGTTOU);
    sigaddset(&action.sa_mask, SIGTTIN);
    for (const int signalNumber : kInterrupts) sigaction(signalNumber, &action, nullptr);
    // A reader that goes away (kestral | head) must not kill the run before
    // the bulletins are written: the lost screen lines are simply not shown.
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit (ulimit -f) makes the write fail instead, which ends
    // the run as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
}

void holdInterrupts() {
    const sigset_t set = interruptSet();
    sigprocmask(SIG_BLOCK, &set, &gHeldBack);
}

void releaseInterrupts() {
    sigprocmask(SIG_SETMASK, &gHeldBack, nullptr);
}

void setInterruptRestoreText(std::string_view bytes) {
    gRestoreLength = 0;
    if (bytes.empty() || bytes.size() >= sizeof gRestoreText) return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(gRestoreText, bytes.data(), bytes.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the text is whole before it counts
    gRestoreLength = static_cast<sig_atomic_t>(bytes.size());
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
