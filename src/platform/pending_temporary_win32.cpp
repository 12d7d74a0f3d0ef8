// The bulletin being written, kept where the Ctrl-C handler's thread can
// remove it when the run is cut short, and that thread held back while the
// file is made and registered, on Windows.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "platform/host_win32.h"
#include "platform/interrupts.h"
#include "platform/terminal_internal.h"

namespace kestral::platform {

namespace {

wchar_t gPendingTemporary[4096];
std::atomic<bool> gPendingSet{false};
std::atomic<bool> gHeld{false};

}  // namespace

namespace detail {

void removePendingTemporary() {
    if (gPendingSet.load()) DeleteFileW(gPendingTemporary);
}

void waitWhileInterruptsHeld() {
    while (gHeld.load()) Sleep(1);
}

}  // namespace detail

void holdInterrupts() {
    gHeld = true;
}

void releaseInterrupts() {
    gHeld = false;
}

void setPendingTemporary(const char* hostPath) {
    gPendingSet = false;
    if (hostPath == nullptr || hostPath[0] == '\0') return;
    const std::wstring wide = detail::widePath(hostPath);
    if (wide.size() >= sizeof gPendingTemporary / sizeof gPendingTemporary[0]) return;
    std::memcpy(gPendingTemporary, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    gPendingSet = true;  // the path is whole before it counts
}

}  // namespace kestral::platform
