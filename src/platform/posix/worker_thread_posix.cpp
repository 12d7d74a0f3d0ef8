// Worker threads on a POSIX host.
#include <pthread.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <utility>

#include "platform/worker_thread.h"

namespace kestral::platform {

namespace {

#if defined(__GLIBC__)
// Blocks below this size come from the arena; larger ones are mapped.
constexpr int kKeptBlockBytes = 1 << 20;
// Free memory at the arena's top kept for later blocks, at most.
constexpr int kKeptFreeBytes = 4 << 20;
#endif

void* runBody(void* argument) {
    const std::unique_ptr<std::function<void()>> body(
        static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

}  // namespace

bool startWorkerThread(WorkerThread& thread, std::function<void()> body) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
    pthread_t id{};
    const int failed = pthread_create(&id, &attributes, runBody, owned.get());
    pthread_attr_destroy(&attributes);
    if (failed != 0) return false;
    owned.release();  // the thread owns it now
    thread.handle = static_cast<std::uintptr_t>(id);
    thread.started = true;
    return true;
}

void joinWorkerThread(WorkerThread& thread) {
    if (!thread.started) return;
    pthread_join(static_cast<pthread_t>(thread.handle), nullptr);
    thread.started = false;
}

void boundAllocationArenas() {
#if defined(__GLIBC__)
    // One arena for the run and its workers: each further one reserves 64 MB
    // or more of address space, which a limit (ulimit -v) counts.
    mallopt(M_ARENA_MAX, 1);
    // A log's read buffer (a quarter of a megabyte) and the other blocks of a
    // pass come from that arena and go back to it, for the next log to take
    // as they are: each mapped afresh would be faulted in page by page, by
    // the workers at once, all waiting on the same page-table lock, and
    // unmapped again when the log is set aside. Blocks of a megabyte or more
    // (a large BBS's traffic table) are still mapped on their own, and free
    // memory beyond a few megabytes at the arena's top is still given back.
    mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

}  // namespace kestral::platform
