#pragma once
// Threads the run starts for its workers, each with a stack sized to what a
// worker uses (a log scan needs little), so that a run on many threads fits
// in a small address space; and the allocator kept from reserving an arena
// of its own for each of them.
#include <cstdint>
#include <functional>

namespace kestral::platform {

// A worker's stack: ample for a scan, a small part of the host's default.
inline constexpr std::size_t kWorkerStackBytes = 256 * 1024;

struct WorkerThread {
    std::uintptr_t handle = 0;
    bool started = false;
};

// Runs body on a new thread; false, with nothing started, when the host
// cannot make one (its limit of processes or of address space reached).
bool startWorkerThread(WorkerThread& thread, std::function<void()> body);
// Waits for a started thread to end.
void joinWorkerThread(WorkerThread& thread);

// Bounds the allocator's arenas, which on some hosts reserve tens of
// megabytes of address space for each thread that allocates; called before
// any worker starts.
void boundAllocationArenas();

}  // namespace kestral::platform
