// Ctrl-C, Ctrl-Break, a closed console window, a log-off or a shutdown on
// Windows. The handler runs on a thread of its own while the run goes on:
// everything it reads is an atomic set before it counts, it waits while a
// temporary file is being made, and the temporary file is opened so that it
// may be deleted while the run still holds it.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/pending_temporary.h"
#include "platform/win32/console_calls_win32.h"
#include "platform/win32/pending_temporary_win32.h"
#include "platform/win32/terminal_win32.h"

namespace kestral::platform {

namespace {

std::atomic<InterruptRestore> gRestore{InterruptRestore::Nothing};
// One handler run at a time: a second Ctrl-C waits for the first to end the run.
std::atomic<bool> gEnding{false};

// Plain colours, the cursor at the start of the window's last row, and a
// line end, so that the prompt comes on a fresh line under the frame.
void restoreScreen() {
    if (gRestore.load() != InterruptRestore::WholeScreen) return;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!detail::consoleWindow(info)) return;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    detail::carryOutOnConsole("\x1b[0m\x1b[" + std::to_string(rows) + ";1H\r\n",
                              detail::ConsoleText::CodePage437);
}

BOOL WINAPI onControl(DWORD event) {
    if (gEnding.exchange(true)) {
        Sleep(INFINITE);
        return TRUE;
    }
    detail::waitWhileInterruptsHeld();
    restoreScreen();
    detail::restoreKeyboardFromSignal();
    detail::restoreConsoleOutput();
    detail::removePendingTemporary();
    const bool interrupted = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    ExitProcess(interrupted ? 130 : 143);
}

}  // namespace

namespace detail {

void restoreAndTerminate() {
    restoreScreen();
    restoreTerminal();
    removePendingTemporary();
    std::abort();
}

}  // namespace detail

void installInterruptHandlers() {
    // A missing floppy, CD or network drive fails the call instead of asking
    // the user on a dialog the nightly batch has nobody to answer.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    SetConsoleCtrlHandler(onControl, TRUE);
}

void setInterruptRestore(InterruptRestore restore) {
    gRestore = restore;
}

}  // namespace kestral::platform
