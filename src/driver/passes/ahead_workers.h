#pragma once
// Jobs done on worker threads ahead of the run's own thread, which takes
// their outcomes one at a time in job order. A worker starts a job only while
// it lies within `window` jobs of the one the run waits for, so outcomes not
// yet taken stay few. Workers share nothing but this: each job writes its
// outcome where only the run reads it, after waitForJob. A worker the host
// cannot start is not there: the jobs go to those it could, and with none at
// all the run's own thread does each job as it waits for it.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/worker_thread.h"

namespace kestral::driver {

struct AheadWorkers {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> done;
    std::vector<std::exception_ptr> failures;  // what a job threw, if anything
    std::size_t nextJob = 0;
    std::size_t awaited = 0;  // the job the run waits for, or the last it took
    std::size_t window = 0;
    bool stopping = false;
    std::vector<platform::WorkerThread> threads;  // those the host started
    std::shared_ptr<const std::function<void(std::size_t, std::size_t)>> job;
    std::shared_ptr<const std::function<void()>> whenIdle;

    AheadWorkers() = default;
    // Hands out no more jobs and waits for the running ones: a run that stops
    // early leaves no worker behind.
    ~AheadWorkers();
    AheadWorkers(const AheadWorkers&) = delete;
    AheadWorkers& operator=(const AheadWorkers&) = delete;
};

// Job and worker numbers count from 0; a worker does one job at a time.
using AheadJob = std::function<void(std::size_t job, std::size_t worker)>;

// Starts up to workerCount workers on jobCount jobs: as many as the host can.
// A worker that finds every job taken does whenIdle, if given, before it
// ends (it must return once the run no longer needs it).
void startWorkers(AheadWorkers& workers, std::size_t jobCount, std::size_t workerCount,
                  std::size_t window, AheadJob job, std::function<void()> whenIdle = {});

// Waits until the job is done and gives what it threw (empty when it ended
// normally); its outcome may be read afterwards. Jobs are waited for in
// rising order.
std::exception_ptr waitForJob(AheadWorkers& workers, std::size_t job);

}  // namespace kestral::driver
