#pragma once
// Runs a built program on a pseudo-terminal of its own, so that it sees a
// terminal on standard input and output; everything it shows is captured.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/exec_arguments_posix.h"

namespace kestral::testsupport {

// Where the keys typed at the terminal go: to the program (standard input is
// the terminal, the program in its foreground), nowhere (standard input is
// /dev/null), or to the shell (the program is a background job of the terminal).
enum class Keyboard { Program, DevNull, BackgroundJob };

inline RunResult runOnTerminal(const std::string& executable, const RunOptions& options,
                               int rows = 25, int columns = 80,
                               Keyboard keyboard = Keyboard::Program) {
    RunResult result;
    const ExecArguments run(executable, options);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty failed";
        return result;
    }
    if (pid == 0) {
        if (keyboard == Keyboard::DevNull) {
            const int nullIn = ::open("/dev/null", O_RDONLY);
            ::dup2(nullIn, 0);
        }
        if (keyboard == Keyboard::BackgroundJob) {
            // A process group of its own that is not the terminal's foreground
            // one, as a shell makes for "kestral &"; the session leader waits.
            const pid_t job = ::fork();
            if (job == 0) {
                ::setpgid(0, 0);
                run.exec();
            }
            int status = 0;
            while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
            }
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        run.exec();
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            ADD_FAILURE() << executable << " did not end within " << options.timeoutSeconds << " s";
            break;
        }
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            result.out.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has ended and closed the terminal
        }
    }
    ::close(master);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    takeExitStatus(result, status);
    result.lines = splitLines(result.out);
    return result;
}

}  // namespace kestral::testsupport
