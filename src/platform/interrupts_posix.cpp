// SIGINT and SIGTERM on a POSIX host: the terminal restored and the
// unfinished bulletin removed from the signal handler itself.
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

// Writes the restore text, when one is set; safe in a signal handler.
void writeRestoreText() {
    const int length = gRestoreLength;
    if (length > 0) {
        ssize_t written = write(STDOUT_FILENO, gRestoreText, static_cast<std::size_t>(length));
        (void)written;
    }
}

void onInterrupt(int signalNumber) {
    writeRestoreText();
    detail::restoreKeyboardFromSignal();
    if (gPendingSet != 0) unlink(gPendingTemporary);
    _exit(signalNumber == SIGINT ? 130 : 143);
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
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A reader that goes away (kestral | head) must not kill the run before
    // the bulletins are written: the lost screen lines are simply not shown.
    std::signal(SIGPIPE, SIG_IGN);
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
