// The bulletin being written, kept where the Ctrl-C handler's thread can
// remove it when the run is cut short, and that thread held back while the
// file is made and registered, on Windows.
#include "platform/win32/pending_temporary_win32.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "platform/pending_temporary.h"
#include "platform/win32/wide_name_win32.h"

namespace kestral::platform {

namespace {

constexpr std::size_t kLongestPath = 4096;
wchar_t gPendingTemporary[kPendingTemporaries][kLongestPath];
std::atomic<bool> gPendingSet[kPendingTemporaries] = {};
std::atomic<bool> gHeld{false};

}  // namespace

namespace detail {

void removePendingTemporary() {
    for (int slot = 0; slot < kPendingTemporaries; ++slot)
        if (gPendingSet[slot].load()) DeleteFileW(gPendingTemporary[slot]);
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

int addPendingTemporary(const char* hostPath) {
    if (hostPath == nullptr || hostPath[0] == '\0') return -1;
    const std::wstring wide = detail::widePath(hostPath);
    if (wide.size() >= kLongestPath) return -1;
    for (int slot = 0; slot < kPendingTemporaries; ++slot) {
        if (gPendingSet[slot].load()) continue;
        std::memcpy(gPendingTemporary[slot], wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        gPendingSet[slot] = true;  // the path is whole before it counts
        return slot;
    }
    return -1;
}

void dropPendingTemporary(int slot) {
    if (slot >= 0 && slot < kPendingTemporaries) gPendingSet[slot] = false;
}

}  // namespace kestral::platform
