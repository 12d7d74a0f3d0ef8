// Worker threads on Windows.
#include <windows.h>

#include <memory>
#include <utility>

#include "platform/worker_thread.h"

namespace kestral::platform {

namespace {

// The heap copy of the body comes in as a raw pointer and is owned here at once, so it is
// destroyed when the body returns.
DWORD WINAPI runBody(LPVOID argument) {
    const std::unique_ptr<std::function<void()>> body(
        static_cast<std::function<void()>*>(argument));
    (*body)();
    return 0;
}

}  // namespace

bool startWorkerThread(WorkerThread& thread, std::function<void()> body) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    // The flag makes kWorkerStackBytes the reserved size; without it the figure would be the stack
    // committed at first, and the reservation would stay at the program's default.
    const HANDLE handle = CreateThread(nullptr, kWorkerStackBytes, runBody, owned.get(),
                                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == nullptr) return false;
    owned.release();  // the thread owns it now
    thread.handle = reinterpret_cast<std::uintptr_t>(handle);
    thread.started = true;
    return true;
}

void joinWorkerThread(WorkerThread& thread) {
    // Joining clears started, so a second join, or one after a failed start, returns here and the
    // handle is closed only once.
    if (!thread.started) return;
    const HANDLE handle = reinterpret_cast<HANDLE>(thread.handle);
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
    thread.started = false;
}

void boundAllocationArenas() {
    // The Windows heap reserves no address space for each thread.
}

}  // namespace kestral::platform
