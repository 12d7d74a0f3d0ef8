// Ctrl-C, Ctrl-Break and a closed console window on Windows. The handler runs
// on a thread of its own while the run goes on: everything it reads is set
// before it counts (atomics), and the temporary file is opened so that it may
// be deleted while the run still holds it.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/host_win32.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"
#include "platform/terminal_internal.h"

namespace kestral::platform {

namespace {

char gRestoreText[256];
std::atomic<int> gRestoreLength{0};
wchar_t gPendingTemporary[4096];
std::atomic<bool> gPendingSet{false};
// One handler run at a time: a second Ctrl-C waits for the first to end the run.
std::atomic<bool> gEnding{false};

void writeRestoreText() {
    const int length = gRestoreLength.load();
    if (length > 0) detail::carryOutOnConsole(std::string_view(gRestoreText, length));
}

void removePendingTemporary() {
    if (gPendingSet.load()) DeleteFileW(gPendingTemporary);
}

BOOL WINAPI onControl(DWORD event) {
    if (gEnding.exchange(true)) {
        Sleep(INFINITE);
        return TRUE;
    }
    writeRestoreText();
    detail::restoreKeyboardFromSignal();
    detail::restoreConsoleOutput();
    removePendingTemporary();
    const bool interrupted = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    ExitProcess(interrupted ? 130 : 143);
}

}  // namespace

namespace detail {

void restoreAndTerminate() {
    writeRestoreText();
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

void setInterruptRestoreText(std::string_view bytes) {
    gRestoreLength = 0;
    if (bytes.empty() || bytes.size() >= sizeof gRestoreText) return;
    std::memcpy(gRestoreText, bytes.data(), bytes.size());
    gRestoreLength = static_cast<int>(bytes.size());  // the text is whole before it counts
}

void setPendingTemporary(const char* hostPath) {
    gPendingSet = false;
    if (hostPath == nullptr || hostPath[0] == '\0') return;
    const std::wstring wide = detail::wideName(hostPath);
    if (wide.size() >= sizeof gPendingTemporary / sizeof gPendingTemporary[0]) return;
    std::memcpy(gPendingTemporary, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    gPendingSet = true;  // the path is whole before it counts
}

}  // namespace kestral::platform
