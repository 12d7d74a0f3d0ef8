// The terminal half of the host services: the display's size and colour
// support, the keyboard, the time of day, and a clean way out on SIGINT and
// SIGTERM.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/host.h"

// terminfo's header defines many short macros; it comes last.
#include <term.h>

namespace kestral::platform {

namespace {

// Everything the signal handler reads is plain data set before it can run.
termios gSavedKeyboard{};
volatile sig_atomic_t gKeyboardChanged = 0;
char gRestoreText[256];
volatile sig_atomic_t gRestoreLength = 0;
char gPendingTemporary[4096];
volatile sig_atomic_t gPendingSet = 0;

int gColourCount = -1;  // -1 = not asked yet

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
    if (gKeyboardChanged != 0) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedKeyboard);
    if (gPendingSet != 0) unlink(gPendingTemporary);
    _exit(signalNumber == SIGINT ? 130 : 143);
}

// An exception nobody caught: put the terminal back and drop the unfinished
// output before the abort.
[[noreturn]] void restoreAndTerminate() {
    writeRestoreText();
    restoreTerminal();
    if (gPendingSet != 0) unlink(gPendingTemporary);
    std::abort();
}

void restoreAtExit() {
    restoreTerminal();
}

bool byteWaiting(int milliseconds) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, milliseconds) > 0 && (input.revents & POLLIN) != 0;
}

bool readByte(unsigned char& byte) {
    return read(STDIN_FILENO, &byte, 1) == 1;
}

// The rest of an escape sequence (a cursor or function key): CSI and SS3 forms.
void consumeEscapeTail() {
    constexpr int kSequenceGap = 30;  // ms between the bytes of one key
    unsigned char byte = 0;
    if (!byteWaiting(kSequenceGap) || !readByte(byte)) return;
    if (byte == '[') {
        while (byteWaiting(kSequenceGap) && readByte(byte)) {
            if (byte >= 0x40 && byte <= 0x7E) return;
        }
    } else if (byte == 'O') {
        if (byteWaiting(kSequenceGap)) readByte(byte);
    }
}

int terminalColourCount() {
    if (gColourCount >= 0) return gColourCount;
    gColourCount = 0;
    if (cur_term == nullptr) {
        int error = 0;
        if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return gColourCount;
    }
    const int colours = tigetnum("colors");
    if (colours > 0) gColourCount = colours;
    return gColourCount;
}

bool noColourAsked() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

}  // namespace

VideoInfo detectVideo() {
    VideoInfo info;
    info.rows = 25;
    info.flags = 0;
    if (isatty(STDOUT_FILENO) == 0) return info;
    const int colours = terminalColourCount();
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
        info.rows = size.ws_row;
    } else if (cur_term != nullptr && tigetnum("lines") > 0) {
        info.rows = tigetnum("lines");
    }
    if (colours >= 8 && !noColourAsked()) info.flags |= 0x80;
    return info;
}

bool keyWaiting() {
    if (isatty(STDIN_FILENO) == 0) return false;
    unsigned char byte = 0;
    if (!byteWaiting(0) || !readByte(byte)) return false;
    if (byte == 0x1B) consumeEscapeTail();
    return true;
}

double timeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(now.tv_nsec) / 1e9;
}

void prepareKeyboard() {
    if (gKeyboardChanged != 0 || isatty(STDIN_FILENO) == 0) return;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    gSavedKeyboard = saved;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    static bool exitHookSet = false;
    if (!exitHookSet) {
        std::atexit(restoreAtExit);
        std::set_terminate(restoreAndTerminate);
        exitHookSet = true;
    }
    gKeyboardChanged = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) gKeyboardChanged = 0;
}

void restoreTerminal() {
    if (gKeyboardChanged == 0) return;
    gKeyboardChanged = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &gSavedKeyboard);
}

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
