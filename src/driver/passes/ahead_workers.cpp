#include "driver/passes/ahead_workers.h"

#include <memory>
#include <utility>

#include "platform/worker_thread.h"

namespace kestral::driver {

namespace {

// Does the job taken, outside the lock, and records its outcome.
void doJob(AheadWorkers& w, std::unique_lock<std::mutex>& lock, std::size_t taken,
           std::size_t worker, const AheadJob& job) {
    lock.unlock();
    std::exception_ptr failure;
    try {
        job(taken, worker);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    w.failures[taken] = std::move(failure);
    w.done[taken] = true;
    w.changed.notify_all();
}

void work(AheadWorkers& w, std::size_t worker, const AheadJob& job,
          const std::function<void()>* whenIdle) {
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.changed.wait(lock, [&] {
            return w.stopping || w.nextJob >= w.done.size() || w.nextJob < w.awaited + w.window;
        });
        if (w.stopping) return;
        if (w.nextJob >= w.done.size()) {
            lock.unlock();
            if (whenIdle != nullptr && *whenIdle) (*whenIdle)();
            return;
        }
        doJob(w, lock, w.nextJob++, worker, job);
    }
}

}  // namespace

AheadWorkers::~AheadWorkers() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (platform::WorkerThread& thread : threads) platform::joinWorkerThread(thread);
}

void startWorkers(AheadWorkers& w, std::size_t jobCount, std::size_t workerCount,
                  std::size_t window, AheadJob job, std::function<void()> whenIdle) {
    w.done.assign(jobCount, false);
    w.failures.assign(jobCount, nullptr);
    w.nextJob = 0;
    w.awaited = 0;
    w.window = window < 1 ? 1 : window;
    w.threads.reserve(workerCount);
    // The job is shared by every worker and outlives them all: the
    // destructor joins them before the vector of threads goes.
    auto shared = std::make_shared<const AheadJob>(std::move(job));
    w.job = shared;
    auto idle = std::make_shared<const std::function<void()>>(std::move(whenIdle));
    w.whenIdle = idle;
    for (std::size_t worker = 0; worker < workerCount; ++worker) {
        platform::WorkerThread thread;
        // The first the host refuses ends the starting: the workers there are
        // numbered 0, 1, ... without a gap.
        if (!platform::startWorkerThread(
                thread, [&w, worker, shared, idle] { work(w, worker, *shared, idle.get()); }))
            break;
        w.threads.push_back(thread);
    }
}

std::exception_ptr waitForJob(AheadWorkers& w, std::size_t job) {
    std::unique_lock lock(w.mutex);
    if (job > w.awaited) {
        w.awaited = job;
        w.changed.notify_all();
    }
    // No worker could be started: the run's own thread does the jobs in turn,
    // as worker 0.
    while (w.threads.empty() && !w.done[job]) doJob(w, lock, w.nextJob++, 0, *w.job);
    w.changed.wait(lock, [&] { return w.done[job]; });
    return w.failures[job];
}

}  // namespace kestral::driver
