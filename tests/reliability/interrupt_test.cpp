// Ctrl-C (SIGINT), a kill (SIGTERM), a dropped session (SIGHUP) and the quit
// key (SIGQUIT) in the middle of a run of the built program: it ends at once with
// 130, 143, 129 or 131, puts the terminal back as it found it, leaves no
// temporary file, and every bulletin is as it was or wholly replaced. The run
// is held at a known point by a write lease the test holds on the file it
// opens there: the hub's log, or the RIP header template while the RIP
// bulletin's temporary file is open. A run in the background of a terminal
// prints plain lines and never touches the terminal's settings. Kills at
// random moments of a whole run never leave a temporary or a torn bulletin.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reliability/fault_support.h"

namespace kestral::reliability {
namespace {

enum class Display { Pipe, Terminal, TerminalBackground };
enum class HeldAt { ReadingLog, WritingBulletin };

// The program started with its output on a pipe or on a pseudo-terminal of
// its own; `output` is the end the test reads. In the background of the
// terminal the program is a grandchild in a process group of its own, which
// the terminal stops when it changes the terminal's modes: `pid` is the child
// that waits for it and ends as it ends, `target` the program itself.
struct Started {
    pid_t pid = -1;
    pid_t target = -1;
    int output = -1;
    std::string printed;
};

// In the forked child of a background start: the program in a new process
// group, the child ending with the program's status.
[[noreturn]] void runInBackgroundGroup(char** argv, char** envp, int pidPipe) {
    const pid_t program = ::fork();
    if (program == 0) {
        ::setpgid(0, 0);
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    ::setpgid(program, program);
    (void)!::write(pidPipe, &program, sizeof program);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

Started start(const testsupport::RunOptions& options, Display display) {
    std::vector<std::string> argStore{KESTRAL_BINARY};
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = options.env;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string cwd = options.cwd.string();

    Started started;
    int pidPipe[2] = {-1, -1};
    if (display == Display::Pipe) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return started;
        started.pid = ::fork();
        if (started.pid == 0) {
            const int nullIn = ::open("/dev/null", O_RDONLY);
            ::dup2(nullIn, 0);
            ::dup2(pipeEnds[1], 1);
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[0]);
        } else {
            ::close(pipeEnds[1]);
            started.output = pipeEnds[0];
        }
    } else {
        if (display == Display::TerminalBackground && ::pipe(pidPipe) != 0) return started;
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        started.pid = ::forkpty(&started.output, nullptr, nullptr, &size);
    }
    if (started.pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        if (display == Display::TerminalBackground)
            runInBackgroundGroup(argv.data(), envp.data(), pidPipe[1]);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    started.target = started.pid;
    if (display == Display::TerminalBackground) {
        ::close(pidPipe[1]);
        pid_t program = -1;
        if (::read(pidPipe[0], &program, sizeof program) == sizeof program)
            started.target = program;
        ::close(pidPipe[0]);
    }
    return started;
}

// Reads what the program printed for up to `milliseconds`; false at its end.
bool drain(Started& started, int milliseconds) {
    pollfd fd{started.output, POLLIN, 0};
    if (::poll(&fd, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t n = ::read(started.output, buffer, sizeof buffer);
    if (n > 0) started.printed.append(buffer, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);
}

// A write lease on a file: whoever else opens it waits in open() until the
// lease is given up (or the kernel's lease-break time has passed).
struct HeldFile {
    int fd = -1;
    explicit HeldFile(const std::filesystem::path& file) {
        // The break of the lease is told with SIGIO, which would end the test.
        ::signal(SIGIO, SIG_IGN);
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // Whether someone is waiting to open the file.
    bool opening() const { return ::fcntl(fd, F_GETLEASE) != F_WRLCK; }
    ~HeldFile() {
        if (fd >= 0) {
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            ::close(fd);
        }
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
};

// Waits (reading the program's output meanwhile) until the program is held
// opening the file; false when it ends or 20 s pass first.
bool heldByProgram(Started& started, const HeldFile& held) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (held.opening()) return true;
        if (!drain(started, 10)) return false;
    }
    return false;
}

bool hasTemporaryFile(const BbsTree& tree) {
    for (const auto& entry : std::filesystem::directory_iterator(tree.path("OUT")))
        if (entry.path().filename().string().starts_with(".")) return true;
    return false;
}

int waitForEnd(Started& started) {
    while (drain(started, 100)) {
    }
    int status = 0;
    while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(Interrupted, EndsAtOnceRestoringTheTerminalAndLosingNothing) {
    struct Case {
        const char* name;
        int signal;
        HeldAt heldAt;
        Display display;
        int status;
    };
    const std::vector<Case> cases = {
        {"SIGINT while reading a log", SIGINT, HeldAt::ReadingLog, Display::Pipe, 130},
        {"SIGTERM while reading a log, on a terminal", SIGTERM, HeldAt::ReadingLog,
         Display::Terminal, 143},
        {"SIGINT while writing a bulletin, on a terminal", SIGINT, HeldAt::WritingBulletin,
         Display::Terminal, 130},
        {"SIGTERM while writing a bulletin", SIGTERM, HeldAt::WritingBulletin, Display::Pipe, 143},
        {"SIGHUP while writing a bulletin, on a terminal", SIGHUP, HeldAt::WritingBulletin,
         Display::Terminal, 129},
        {"SIGQUIT while writing a bulletin, on a terminal", SIGQUIT, HeldAt::WritingBulletin,
         Display::Terminal, 131},
        {"SIGHUP while reading a log", SIGHUP, HeldAt::ReadingLog, Display::Pipe, 129},
        {"SIGTERM in the background of a terminal", SIGTERM, HeldAt::WritingBulletin,
         Display::TerminalBackground, 143},
    };
    ::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        TreeOptions options;
        options.helloName = "C:\\OUT\\HELLO.RIP";
        writeFaultTree(tree, options);
        tree.write("OUT/HELLO.RIP", kEarlierHello);
        tree.write("WC/KESTRAL.RIP", "!|*|L0000\r\n");
        HeldFile held(
            tree.path(c.heldAt == HeldAt::ReadingLog ? "LOGS/TNET.LOG" : "WC/KESTRAL.RIP"));
        if (held.fd < 0) {
            // Some file systems give no leases: the run cannot be held there.
            std::cout << "[  SKIPPED ] " << c.name << ": no lease on the file here ("
                      << std::strerror(errno) << ")\n";
            continue;
        }

        testsupport::RunOptions run = runIn(tree);
        const bool terminal = c.display != Display::Pipe;
        if (terminal) {
            std::erase_if(run.env, [](const std::string& e) { return e.starts_with("TERM="); });
            run.env.push_back("TERM=xterm");
        }
        Started started = start(run, c.display);
        ASSERT_GT(started.pid, 0);
        termios before{};
        if (terminal) {
            ASSERT_EQ(::tcgetattr(started.output, &before), 0);
        }
        ASSERT_TRUE(heldByProgram(started, held)) << "the program never opened the file:\n"
                                                  << started.printed;
        if (c.display == Display::Terminal) {
            termios during{};
            ASSERT_EQ(::tcgetattr(started.output, &during), 0);
            EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u) << "the keyboard was never prepared";
        }
        if (c.heldAt == HeldAt::WritingBulletin) {
            EXPECT_TRUE(hasTemporaryFile(tree));
        }

        ::kill(started.target, c.signal);
        const int status = waitForEnd(started);
        if (terminal) {
            termios after{};
            ASSERT_EQ(::tcgetattr(started.output, &after), 0);
            EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
                << "the terminal was left without line editing or echo";
        }
        if (c.display == Display::TerminalBackground) {
            EXPECT_EQ(started.printed.find('\x1b'), std::string::npos)
                << "a background run drew on the terminal:\n"
                << started.printed;
            EXPECT_NE(started.printed.find("Reading configuration file"), std::string::npos)
                << started.printed;
        }
        ::close(started.output);

        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << started.printed;
        const Replaced replaced = expectNothingLost(tree);
        // The summary comes first and is complete before the bulletin being
        // written is cut short, but it waits for that one: nothing is replaced.
        EXPECT_FALSE(replaced.summary);
        EXPECT_EQ(tree.read("OUT/HELLO.RIP"), kEarlierHello);
    }
}

TEST(Interrupted, ARunInTheBackgroundOfATerminalCompletesInPlainLines) {
    BbsTree tree("background");
    writeFaultTree(tree);
    testsupport::RunOptions run = runIn(tree);
    std::erase_if(run.env, [](const std::string& e) { return e.starts_with("TERM="); });
    run.env.push_back("TERM=xterm");
    Started started = start(run, Display::TerminalBackground);
    ASSERT_GT(started.pid, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(started.output, &before), 0);
    // A run stopped by the terminal would never end: stop waiting after 20 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(started.pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        drain(started, 20);
    if (ended == 0) {
        ::kill(started.target, SIGKILL);
        ::waitpid(started.pid, &status, 0);
        ADD_FAILURE() << "the background run never ended:\n" << started.printed;
    }
    while (drain(started, 50)) {
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(started.output, &after), 0);
    ::close(started.output);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's settings were changed";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << started.printed;
    EXPECT_EQ(started.printed.find('\x1b'), std::string::npos) << started.printed;
    EXPECT_NE(started.printed.find("Output files are complete."), std::string::npos)
        << started.printed;
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_TRUE(replaced.summary && replaced.hello);
}

// ---- Kills at random moments of whole runs of the demo BBS ---------------------------

namespace fs = std::filesystem;

std::map<std::string, std::string> bulletinsIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(Interrupted, RandomlyTimedKillsNeverLeaveATemporaryOrATornBulletin) {
    // KESTRAL_KILL_RUNS sets the number of runs for a longer look by hand.
    const char* asked = std::getenv("KESTRAL_KILL_RUNS");
    const int runs = asked != nullptr ? std::atoi(asked) : 100;
    const auto budget = std::chrono::seconds(asked != nullptr ? 3600 : 40);

    BbsTree tree("demo");
    fs::copy(fs::path(KESTRAL_SOURCE_DIR) / "examples/demo-bbs", tree.root,
             fs::copy_options::recursive);
    testsupport::RunOptions make;
    make.args = {std::string(KESTRAL_SOURCE_DIR) + "/examples/demo-bbs.txt",
                 tree.path("WC").string()};
    ASSERT_EQ(testsupport::runExecutable(MAKE_DEMO_DATA_BINARY, make).status, 0);
    testsupport::RunOptions run;
    run.env = tree.environment();
    run.env.push_back("WCHOME=C:\\WC");
    run.cwd = tree.path("WC");
    const fs::path display = tree.path("WC/DISP");

    const auto began = std::chrono::steady_clock::now();
    const testsupport::RunResult whole = testsupport::runProgram(run);
    ASSERT_EQ(whole.status, 0) << whole.transcript();
    const auto wholeRun = std::chrono::steady_clock::now() - began;
    const std::map<std::string, std::string> finished = bulletinsIn(display);
    const long longest =
        std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count() * 3 / 2;

    std::mt19937 random(20260101);
    std::uniform_int_distribution<long> moment(0, std::max(longest, 1000L));
    int killed = 0, done = 0;
    const auto stopBy = std::chrono::steady_clock::now() + budget;
    for (; done < runs && std::chrono::steady_clock::now() < stopBy; ++done) {
        for (const auto& [name, bytes] : finished) tree.write("WC/DISP/" + name, "earlier\r\n");
        Started started = start(run, Display::Pipe);
        ASSERT_GT(started.pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(started.pid, SIGTERM);
        const int status = waitForEnd(started);
        ::close(started.output);
        // A kill before the program has set up its handlers (while it is
        // being loaded) ends it before it has touched any file.
        const bool beforeStart = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        ASSERT_TRUE(WIFEXITED(status) || beforeStart) << "killed by signal " << WTERMSIG(status);
        if (WIFEXITED(status)) {
            ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 143) << started.printed;
        }
        killed += !WIFEXITED(status) || WEXITSTATUS(status) == 143;
        for (const auto& [name, bytes] : bulletinsIn(display)) {
            ASSERT_FALSE(name.starts_with(".")) << "left behind after run " << done << ": " << name;
            const auto expected = finished.find(name);
            ASSERT_NE(expected, finished.end()) << "an unknown file: " << name;
            ASSERT_TRUE(bytes == "earlier\r\n" || bytes == expected->second)
                << "a torn " << name << " after run " << done;
        }
    }
    std::cout << "[  NOTE    ] " << done << " runs, " << killed << " of them cut short\n";
    EXPECT_GT(killed, 0);
}

}  // namespace
}  // namespace kestral::reliability
