// Jobs on worker threads taken in order: every job done once, outcomes read
// after waitForJob, no job started beyond the window, a job's failure given
// back to the run, and a run that stops early leaving no worker behind.
#include "driver/passes/ahead_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace kestral::driver {
namespace {

TEST(AheadWorkers, EveryJobOnceAndItsOutcomeReadInOrder) {
    constexpr std::size_t kJobs = 200;
    for (const std::size_t threads : {1u, 2u, 7u}) {
        std::vector<std::size_t> outcome(kJobs, 0);
        std::vector<int> runs(kJobs, 0);
        AheadWorkers workers;
        startWorkers(workers, kJobs, threads, 4, [&](std::size_t job, std::size_t worker) {
            EXPECT_LT(worker, threads);
            ++runs[job];
            outcome[job] = job * job;
        });
        for (std::size_t job = 0; job < kJobs; ++job) {
            ASSERT_EQ(waitForJob(workers, job), nullptr);
            EXPECT_EQ(outcome[job], job * job);
            EXPECT_EQ(runs[job], 1);
        }
    }
}

TEST(AheadWorkers, NoJobStartsBeyondTheWindow) {
    constexpr std::size_t kJobs = 60, kWindow = 3;
    std::atomic<std::size_t> awaited{0};
    std::atomic<bool> beyond{false};
    AheadWorkers workers;
    startWorkers(workers, kJobs, 8, kWindow, [&](std::size_t job, std::size_t) {
        if (job >= awaited.load() + kWindow) beyond = true;
    });
    for (std::size_t job = 0; job < kJobs; ++job) {
        awaited = job;
        ASSERT_EQ(waitForJob(workers, job), nullptr);
    }
    EXPECT_FALSE(beyond);
}

TEST(AheadWorkers, AFailureIsGivenBackAndLaterJobsStillEnd) {
    std::atomic<int> started{0};
    {
        AheadWorkers workers;
        startWorkers(workers, 50, 4, 4, [&](std::size_t job, std::size_t) {
            ++started;
            if (job == 2) throw std::runtime_error("job 2");
        });
        EXPECT_EQ(waitForJob(workers, 0), nullptr);
        EXPECT_EQ(waitForJob(workers, 1), nullptr);
        const std::exception_ptr failure = waitForJob(workers, 2);
        ASSERT_NE(failure, nullptr);
        EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
        // The run stops here: the destructor waits for the running jobs
        // and hands out no more.
    }
    EXPECT_LT(started.load(), 50);
}

}  // namespace
}  // namespace kestral::driver
