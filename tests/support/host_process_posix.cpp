// The test process's host services on POSIX: a built program run through
// fork and execve, its output read through pipes with a deadline; the id and
// the environment.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "support/bbs_tree.h"
#include "support/exec_arguments_posix.h"
#include "support/host_process.h"

namespace kestral::testsupport {

// Runs a program with stdin on /dev/null and stdout/stderr captured (so the
// program sees no terminal), waits for it and gives what it printed.
RunResult runExecutable(const std::string& executable, const RunOptions& options) {
    // The default result goes back to the caller when the pipes or the fork fail; ADD_FAILURE
    // marks the test failed but does not stop it.
    RunResult result;
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const ExecArguments run(executable, options);

    pid_t pid = ::fork();
    if (pid == 0) {
        int nullIn = ::open("/dev/null", O_RDONLY);
        ::dup2(nullIn, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        // Sets the soft and the hard limit to the same value, in the child only, so the test
        // process keeps its own limits. No value leaves the inherited limit, and a refused one
        // ends the child with 126, as a failed chdir in exec does.
        const auto limit = [](int resource, std::optional<std::uint64_t> value) {
            if (!value) return;
            const rlimit both{static_cast<rlim_t>(*value), static_cast<rlim_t>(*value)};
            if (::setrlimit(resource, &both) != 0) ::_exit(126);
        };
        limit(RLIMIT_AS, options.addressSpaceLimit);
        limit(RLIMIT_NPROC, options.processLimit);
        run.exec();
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return result;
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // A pipe counts as open until its read gives 0, which needs every copy of its write end
    // closed; that is why the parent closed its own two after the fork. Both pipes are polled
    // together, since a child blocked on a full stderr pipe would never finish its stdout.
    int openCount = 2;
    bool timedOut = false;
    while (openCount > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        int ready = ::poll(fds, 2, static_cast<int>(left));
        // After a signal or a poll that ran out, the loop works out the time left again, so the
        // deadline does not move.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP can come without POLLIN once the writer is gone, and the read is still
            // needed to see the end. A closed pipe has fd -1, which poll ignores.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --openCount;
            }
        }
    }
    // The killed child is still waited for below, giving status 137 (128 + 9), and the output read
    // so far is kept.
    if (timedOut) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << executable << " did not end within " << options.timeoutSeconds << " s";
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakRssKb = usage.ru_maxrss;
    takeExitStatus(result, status);
    result.lines = splitLines(result.out);
    result.errorLines = splitLines(result.err);
    return result;
}

int processId() {
    return static_cast<int>(::getpid());
}

// Changes the test process alone: a program run by runExecutable gets just the entries of
// options.env.
void setVariable(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void unsetVariable(const std::string& name) {
    ::unsetenv(name.c_str());
}

}  // namespace kestral::testsupport
