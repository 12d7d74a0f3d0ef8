#pragma once
// Runs a built program on a pseudo-terminal of its own, so that it sees a
// terminal on standard input and output; everything it shows is captured.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/exec_arguments_posix.h"

namespace kestral::testsupport {

inline RunResult runOnTerminal(const std::string& executable, const RunOptions& options,
                               int rows = 25, int columns = 80) {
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
    if (pid == 0) run.exec();
    char buffer[4096];
    for (;;) {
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
