#pragma once
// The argument and environment vectors of a POSIX child, and its exit status
// as a shell gives it: shared by the runs with and without a terminal.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral::testsupport {

// The argument and environment vectors of a run as execve takes them, pointing
// into the object's own copies of the texts. Made before the fork, so that the
// child only changes folder and calls execve. Neither copied nor moved, since
// the vectors point into it.
struct ExecArguments {
    std::vector<std::string> argStore, envStore;
    std::vector<char*> argv, envp;
    std::string cwd;

    ExecArguments(const std::string& executable, const RunOptions& options)
        : argStore{executable}, envStore(options.env), cwd(options.cwd.string()) {
        argStore.insert(argStore.end(), options.args.begin(), options.args.end());
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    ExecArguments(const ExecArguments&) = delete;
    ExecArguments& operator=(const ExecArguments&) = delete;

    // In the child: into the run's folder, then the program; never returns.
    [[noreturn]] void exec() const {
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(argStore.front().c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
};

// The exit status of an ended child as a shell gives it: its own, or 128 plus
// the signal that ended it.
inline void takeExitStatus(RunResult& result, int waitStatus) {
    if (WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
    else if (WIFSIGNALED(waitStatus))
        result.status = 128 + WTERMSIG(waitStatus);
}

}  // namespace kestral::testsupport
