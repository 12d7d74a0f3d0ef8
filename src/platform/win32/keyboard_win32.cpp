// The keyboard on Windows: the console's input without line editing or echo
// for the run, and a test for a waiting key that never blocks
// (WaitForSingleObject on the input handle, then ReadConsoleInputW).
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <exception>

#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/win32/terminal_win32.h"

namespace kestral::platform {

namespace {

// Read by the Ctrl-C handler's thread as well.
std::atomic<bool> gKeyboardChanged{false};
std::atomic<DWORD> gSavedMode{0};

HANDLE inputHandle() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

void restoreAtExit() {
    restoreTerminal();
}

// Shift, Ctrl, Alt and the lock keys alone are no key press.
bool isModifier(WORD key) {
    switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace detail {

void restoreKeyboardFromSignal() {
    if (gKeyboardChanged) SetConsoleMode(inputHandle(), gSavedMode.load());
}

}  // namespace detail

bool keyWaiting() {
    const HANDLE input = inputHandle();
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) == 0) return false;
    // Every waiting event is taken; a key that goes down is the key.
    while (WaitForSingleObject(input, 0) == WAIT_OBJECT_0) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) return false;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
            !isModifier(record.Event.KeyEvent.wVirtualKeyCode))
            return true;
    }
    return false;
}

void prepareKeyboard() {
    if (gKeyboardChanged) return;
    DWORD saved = 0;
    if (GetConsoleMode(inputHandle(), &saved) == 0) return;
    gSavedMode = saved;
    // Ctrl-C stays a signal (ENABLE_PROCESSED_INPUT), for the handler.
    const DWORD raw = saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    static bool exitHookSet = false;
    if (!exitHookSet) {
        std::atexit(restoreAtExit);
        std::set_terminate(detail::restoreAndTerminate);
        exitHookSet = true;
    }
    gKeyboardChanged = true;
    if (SetConsoleMode(inputHandle(), raw) == 0) gKeyboardChanged = false;
}

// The keyboard as it was, and the console's own code page and colours.
void restoreTerminal() {
    detail::restoreConsoleOutput();
    if (!gKeyboardChanged.exchange(false)) return;
    SetConsoleMode(inputHandle(), gSavedMode.load());
}

}  // namespace kestral::platform
