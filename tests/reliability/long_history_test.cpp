// A long traffic history: a run killed outright (SIGKILL, no handler runs)
// while it merges leaves the old history whole, or the new one whole, never a
// torn one; the merge streams, so ten years of it take no more memory than a
// history just begun.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/nightly_tree.h"

namespace kestral::reliability {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;

// Years of records before the tree's first night, a few dozen lines a day.
std::string longHistory(int days) {
    std::string text = std::string(kHistoryHeader) + "\r\n";
    // The last record falls on the day before the first night: with 3650 days the loop runs from
    // 3650 days before it to 1 day before it, so no day here is also one of the tree's nights.
    const std::int64_t first = dayNumber(testsupport::kFirstNight) - days;
    for (std::int64_t day = first; day < first + days; ++day) {
        HistoryRecord record{dateOfDay(day), HistoryKind::Total, "", "", 500, 200};
        text += historyLine(record) + "\r\n";
        record.kind = HistoryKind::Conference;
        // One total and 40 conference lines make 41 a day, so 3650 days give 149,650 records.
        for (int c = 0; c < 40; ++c) {
            record.key = std::to_string(c);
            record.name = "Conference number " + record.key;
            text += historyLine(record) + "\r\n";
        }
    }
    return text;
}

// Returns while the program still runs, so that the caller can kill it midway; the caller must
// reap the process. A failed fork comes back as -1.
pid_t startRun(const testsupport::RunOptions& run) {
    std::vector<std::string> envStore = run.env;
    std::vector<char*> envp;
    // These pointers lead into envStore, which must not change or go away before the exec.
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = KESTRAL_BINARY;
    char* argv[] = {program.data(), nullptr};
    const std::string cwd = run.cwd.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // _exit leaves the child without running the test's exit handlers or flushing its copied
        // buffers a second time.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

bool temporaryOfHistoryIn(const fs::path& folder) {
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty walk, hence false,
    // instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with(".KESTRAL.HIS.kestral-")) return true;
    return false;
}

TEST(LongHistory, AKillWhileMergingLeavesTheOldHistoryWhole) {
    BbsTree tree("killed");
    testsupport::writeNightlyBbs(tree);
    for (int night = 0; night < 3; ++night) testsupport::addNight(tree, night);
    const std::string old = longHistory(3650);
    const testsupport::RunOptions run = testsupport::nightlyRun(tree, 2);

    // The whole merge, for what a run that was not cut short leaves.
    tree.write("WC/KESTRAL.HIS", old);
    ASSERT_EQ(testsupport::runProgram(run).status, 0);
    const std::string merged = tree.read("WC/KESTRAL.HIS");
    // Were both the same, the comparison after each kill could not tell an old history from a new
    // one.
    ASSERT_NE(merged, old);

    int cut = 0;
    for (int attempt = 0; attempt < 5 && cut == 0; ++attempt) {
        // An earlier attempt may have finished its merge, so each one starts from the old history
        // again.
        tree.write("WC/KESTRAL.HIS", old);
        const pid_t pid = startRun(run);
        ASSERT_GT(pid, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        bool ended = false;
        while (std::chrono::steady_clock::now() < giveUp) {
            // The temporary's presence shows that the new history is being written and has not yet
            // taken the old one's place.
            if (temporaryOfHistoryIn(tree.path("WC"))) {
                ::kill(pid, SIGKILL);
                break;
            }
            // This call also reaps the process, so its id must not be signalled or waited for
            // afterwards; ended sees to that.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Waiting here makes sure the process is gone before the history is read.
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        const std::string after = tree.read("WC/KESTRAL.HIS");
        ASSERT_TRUE(after == old || after == merged) << "a torn history after attempt " << attempt;
        // A run that finished between the sighting and the signal exits normally and does not
        // count as cut.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++cut;
        // A leftover temporary would make the next attempt kill its run at once, before any merge.
        for (const auto& entry : fs::directory_iterator(tree.path("WC")))
            if (entry.path().filename().string().starts_with(".")) fs::remove(entry.path());
    }
    if (cut == 0) GTEST_SKIP() << "every run ended before its merge could be cut short";
}

TEST(LongHistory, TenYearsMergeInTheMemoryOfAFirstNight) {
    BbsTree tree("memory");
    testsupport::writeNightlyBbs(tree);
    for (int night = 0; night < 3; ++night) testsupport::addNight(tree, night);
    const testsupport::RunOptions run = testsupport::nightlyRun(tree, 2);
    // Made first: a child's peak counts the test's own memory at its start.
    const std::string tenYearsOfRecords = longHistory(3650);
    const testsupport::RunResult first = testsupport::runProgram(run);
    ASSERT_EQ(first.status, 0) << first.transcript();

    tree.write("WC/KESTRAL.HIS", tenYearsOfRecords);
    const testsupport::RunResult tenYears = testsupport::runProgram(run);
    ASSERT_EQ(tenYears.status, 0) << tenYears.transcript();
    // More than 5 MiB proves the old records went through the merge, so holding them all in memory
    // would break the 2048 kB allowance below.
    EXPECT_GT(tree.read("WC/KESTRAL.HIS").size(), 5u << 20);
    EXPECT_LT(tenYears.peakRssKb - first.peakRssKb, 2L << 10)
        << "peak " << tenYears.peakRssKb << " kB against " << first.peakRssKb << " kB";
}

}  // namespace
}  // namespace kestral::reliability
