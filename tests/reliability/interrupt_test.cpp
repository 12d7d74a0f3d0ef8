// Ctrl-C (SIGINT) and a kill (SIGTERM) in the middle of a run of the built
// program: it ends at once with 130 or 143, puts the terminal back as it found
// it, leaves no temporary file, and every bulletin is as it was or wholly
// replaced. The run is held at a known point by a named pipe in place of the
// file it reads there: the hub's log, or the RIP header template while the
// RIP bulletin's temporary file is open.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace kestral::reliability {
namespace {

enum class Display { Pipe, Terminal };
enum class HeldAt { ReadingLog, WritingBulletin };

// The program started with its output on a pipe or on a pseudo-terminal of
// its own; `output` is the end the test reads.
struct Started {
    pid_t pid = -1;
    int output = -1;
    std::string printed;
};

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
    if (display == Display::Terminal) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        started.pid = ::forkpty(&started.output, nullptr, nullptr, &size);
    } else {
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
    }
    if (started.pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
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

// Waits (reading the program's output meanwhile) until the program has the
// named pipe open for reading, and gives the pipe's writing end; -1 on timeout.
int openedByProgram(Started& started, const std::filesystem::path& fifo) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) return writer;
        if (!drain(started, 10)) return -1;
    }
    return -1;
}

bool hasTemporaryFile(const BbsTree& tree) {
    for (const auto& entry : std::filesystem::directory_iterator(tree.path("OUT")))
        if (entry.path().filename().string().starts_with(".")) return true;
    return false;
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
    };
    ::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        TreeOptions options;
        options.helloName = "C:\\OUT\\HELLO.RIP";
        writeFaultTree(tree, options);
        tree.write("OUT/HELLO.RIP", kEarlierHello);
        const std::filesystem::path fifo =
            tree.path(c.heldAt == HeldAt::ReadingLog ? "LOGS/TNET.LOG" : "WC/KESTRAL.RIP");
        std::filesystem::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);

        testsupport::RunOptions run = runIn(tree);
        if (c.display == Display::Terminal) {
            std::erase_if(run.env, [](const std::string& e) { return e.starts_with("TERM="); });
            run.env.push_back("TERM=xterm");
        }
        Started started = start(run, c.display);
        ASSERT_GT(started.pid, 0);
        const int writer = openedByProgram(started, fifo);
        ASSERT_GE(writer, 0) << "the program never opened the pipe:\n" << started.printed;
        const std::string halfOfIt = c.heldAt == HeldAt::ReadingLog
                                         ? "Hub name: NET1\r\nTNET started 04-15-96\r\n"
                                         : "!|*|L0000\r\n";
        EXPECT_EQ(::write(writer, halfOfIt.data(), halfOfIt.size()),
                  static_cast<ssize_t>(halfOfIt.size()));
        termios during{};
        if (c.display == Display::Terminal) {
            ASSERT_EQ(::tcgetattr(started.output, &during), 0);
            EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u) << "the keyboard was never prepared";
        }
        if (c.heldAt == HeldAt::WritingBulletin) {
            EXPECT_TRUE(hasTemporaryFile(tree));
        }

        ::kill(started.pid, c.signal);
        while (drain(started, 100)) {
        }
        int status = 0;
        while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
        }
        termios after{};
        if (c.display == Display::Terminal) {
            ASSERT_EQ(::tcgetattr(started.output, &after), 0);
            EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
                << "the terminal was left without line editing or echo";
        }
        ::close(writer);
        ::close(started.output);

        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << started.printed;
        std::filesystem::remove(fifo);
        const Replaced replaced = expectNothingLost(tree);
        // The summary comes first: complete before the bulletin being written is cut short.
        EXPECT_EQ(replaced.summary, c.heldAt == HeldAt::WritingBulletin);
        EXPECT_EQ(tree.read("OUT/HELLO.RIP"), kEarlierHello);
    }
}

}  // namespace
}  // namespace kestral::reliability
