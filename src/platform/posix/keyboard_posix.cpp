// The keyboard on a POSIX host: standard input in non-canonical mode without
// echo for the run, and a test for a waiting key that never blocks.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "platform/interrupts.h"
#include "platform/keyboard.h"

namespace kestral::platform {

namespace {

// What the signal handler reads is plain data set before it can run.
termios gSavedKeyboard{};
volatile sig_atomic_t gKeyboardChanged = 0;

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

// Whether the run's process group is the keyboard terminal's foreground
// group: a run in the background (started with &, or put there with bg) that
// set the terminal's modes would be stopped by the terminal, so it leaves
// them to the shell. Safe in a signal handler.
bool keyboardInForeground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground >= 0 && foreground == getpgrp();
}

}  // namespace

namespace detail {

void restoreKeyboardFromSignal() {
    if (gKeyboardChanged != 0 && keyboardInForeground())
        tcsetattr(STDIN_FILENO, TCSANOW, &gSavedKeyboard);
}

}  // namespace detail

bool keyWaiting() {
    if (isatty(STDIN_FILENO) == 0) return false;
    unsigned char byte = 0;
    if (!byteWaiting(0) || !readByte(byte)) return false;
    if (byte == 0x1B) consumeEscapeTail();
    return true;
}

void prepareKeyboard() {
    if (gKeyboardChanged != 0 || isatty(STDIN_FILENO) == 0 || !keyboardInForeground()) return;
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
        std::set_terminate(detail::restoreAndTerminate);
        exitHookSet = true;
    }
    gKeyboardChanged = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) gKeyboardChanged = 0;
}

void restoreTerminal() {
    if (gKeyboardChanged == 0) return;
    gKeyboardChanged = 0;
    if (keyboardInForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedKeyboard);
}

}  // namespace kestral::platform
