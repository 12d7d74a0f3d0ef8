/*
 * Runs numbered jobs on a fixed set of threads that take the next number under one mutex and run
 * the job outside it. waitForJob moves the window forward, and the one condition variable wakes
 * both workers and waiter, each testing its own condition again.
 */
#include "driver/ahead_workers.h"

#include <memory>
#include <utility>

namespace kestral::driver {

namespace {

void work(AheadWorkers& w, std::size_t worker, const AheadJob& job) {
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.changed.wait(lock, [&] {
            // With job 3 awaited and a window of 2, jobs up to 4 may start; job 5 waits until 4 is
            // awaited.
            return w.stopping || w.nextJob >= w.done.size() || w.nextJob < w.awaited + w.window;
        });
        if (w.stopping || w.nextJob >= w.done.size()) return;
        const std::size_t taken = w.nextJob++;
        lock.unlock();
        std::exception_ptr failure;
        try {
            job(taken, worker);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // The failure is stored before done is set, under the same lock, so the waiter finds it
        // complete.
        w.failures[taken] = std::move(failure);
        w.done[taken] = true;
        w.changed.notify_all();
    }
}

}  // namespace

AheadWorkers::~AheadWorkers() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (auto& thread : threads) thread.join();
}

void startWorkers(AheadWorkers& w, std::size_t jobCount, std::size_t workerCount,
                  std::size_t window, AheadJob job) {
    w.done.assign(jobCount, false);
    w.failures.assign(jobCount, nullptr);
    w.nextJob = 0;
    w.awaited = 0;
    w.window = window < 1 ? 1 : window;
    w.threads.reserve(workerCount);
    // The job is shared by every worker and outlives them all: the
    // destructor joins them before the vector of threads goes.
    auto shared = std::make_shared<AheadJob>(std::move(job));
    for (std::size_t worker = 0; worker < workerCount; ++worker)
        w.threads.emplace_back([&w, worker, shared] { work(w, worker, *shared); });
}

std::exception_ptr waitForJob(AheadWorkers& w, std::size_t job) {
    std::unique_lock lock(w.mutex);
    if (job > w.awaited) {
        w.awaited = job;
        w.changed.notify_all();
    }
    // The job must be below jobCount, and with no workers this would wait forever.
    w.changed.wait(lock, [&] { return w.done[job]; });
    return w.failures[job];
}

}  // namespace kestral::driver
