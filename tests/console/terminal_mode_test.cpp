// The console on a real terminal: a pseudo-terminal, with the console run in a
// child process whose screen is the terminal's slave side.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "console/run_end.h"
#include "console/screen.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/pending_temporary.h"
#include "support/console_capture.h"

namespace kestral::console {
namespace {

using kestral::testsupport::shownOn;

// The parent's hold on a child process: pid is 0 in the child itself and negative when the fork
// failed, and master is the parent's end of the terminal, which the test closes.
struct Child {
    pid_t pid = -1;
    int master = -1;
};

// Starts a child on a fresh pseudo-terminal (25 x 80 unless told) with TERM=xterm.
Child startOnTerminal(unsigned short rows = 25, unsigned short columns = 80) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    Child child;
    // Returns in both processes. In the child the terminal's slave side is already standard input,
    // output and error, at the size given here.
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        // Set after the fork, so the test process keeps its own environment. NO_COLOR goes because
        // an inherited value would decide the colours; a case that wants it sets it again.
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
    }
    // Both processes come back from here, so a caller must branch on pid and end the child with
    // _exit before it runs on into the rest of the tests.
    return child;
}

// Reads what the child writes until `marker` has appeared (or, with no marker,
// until the child closes the terminal), for at most 10 seconds.
std::string readFrom(int master, const std::string& marker, std::string& seen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Looks through the whole of seen, so a marker split over two reads is found. The empty
        // marker is excluded because find would match it at once, at position 0.
        if (!marker.empty() && seen.find(marker) != std::string::npos) break;
        pollfd input{master, POLLIN, 0};
        // Neither a quiet 100 ms nor an interrupted poll ends the reading; the loop goes back to
        // check the deadline.
        if (poll(&input, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // EIO: the child has gone
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return seen;
}

// A child that draws the frame, names its pending temporary file (when given),
// says READY and waits up to 10 s to be cut short; what it showed until READY
// is in `seen`.
Child startFramedAndWaiting(const char* pendingTemporary, std::string& seen) {
    Child child = startOnTerminal();
    if (child.pid == 0) {
        ConsoleState ctx;
        startConsole(ctx);
        drawFrame(ctx);
        platform::addPendingTemporary(pendingTemporary);
        // Written last: when the parent has read it, the console is started and the file name
        // handed over, so a signal sent from then on meets the finished state.
        write(STDOUT_FILENO, "READY\n", 6);
        // 100 pauses of 0.1 s make the 10 s. Code 9 then says that no signal ended the run, and
        // cannot be taken for the 130 or 143 of an interrupted one.
        for (int step = 0; step < 100; ++step) pause(ctx, 0.1);
        _exit(9);
    }
    if (child.pid > 0) readFrom(child.master, "READY", seen);
    return child;
}

// Waits for the child and collects it, so call it once per child. Adding 1000 keeps a death by
// signal apart from the exit codes 0 to 255: SIGABRT, 6, gives 1006. A failed wait gives -1.
int exitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST(TerminalMode, FrameAndStatusLineAppearOnThePseudoTerminal) {
    struct Case {
        const char* noColor;  // nullptr: unset
        bool colour;
    };
    for (const Case c : {Case{nullptr, true}, Case{"", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.noColor == nullptr ? "NO_COLOR unset" : c.noColor);
        Child child = startOnTerminal();
        if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
        if (child.pid == 0) {
            if (c.noColor != nullptr) setenv("NO_COLOR", c.noColor, 1);
            ConsoleState ctx;
            startConsole(ctx);
            // The child reports by exit code, since a failed EXPECT in its copy of the process
            // would not reach the parent. A later mismatch overwrites an earlier one.
            int code = 0;
            if (ctx.mode != DisplayMode::Terminal) code = 2;
            ctx.title1 = " KESTRAL version 2.59 ";
            drawFrame(ctx);
            setColours(ctx, 15, 0);
            showStatus(ctx, 7, "Reading configuration file");
            if (shownOn(ctx, 7) != "Reading configuration file") code = 3;
            if (ctx.screenRows != 25) code = 4;
            // Bit 0x80 of videoFlags marks a colour display: an empty NO_COLOR must leave it set,
            // and "1" must leave it clear.
            if (((ctx.videoFlags & 0x80) != 0) != c.colour) code = 5;
            endRun(ctx);
            _exit(code);
        }
        std::string seen;
        // Drained until the terminal closes, and before waitpid: a child blocked on a full
        // terminal buffer could not exit.
        readFrom(child.master, "", seen);
        close(child.master);
        EXPECT_EQ(exitCodeOf(child.pid), 0);
        EXPECT_NE(seen.find("\x1b["), std::string::npos) << "no cursor addressing";
        EXPECT_NE(seen.find("╔═══"), std::string::npos) << "no frame corner";
        EXPECT_NE(seen.find("═══╗"), std::string::npos);
        EXPECT_NE(seen.find("║"), std::string::npos);
        EXPECT_NE(seen.find("KESTRAL version 2.59"), std::string::npos);
        EXPECT_NE(seen.find("Reading configuration file"), std::string::npos);
        EXPECT_EQ(seen.find("\x1b[?1049h"), std::string::npos) << "no alternate screen";
        // The frame's 7 on 0 is drawn light cyan on blue on a colour terminal.
        EXPECT_EQ(seen.find("\x1b[44m") != std::string::npos, c.colour);
    }
}

TEST(TerminalMode, RowsComeFromTheTerminalAndSmallTerminalsGetPlainLines) {
    struct Case {
        unsigned short rows, columns;
        DisplayMode mode;
        const char* bottomBorder;  // where the bottom border is drawn; nullptr: plain lines
    };
    const Case cases[] = {
        {30, 100, DisplayMode::Terminal, "\x1b[30;1H╚"},
        {50, 80, DisplayMode::Terminal, "\x1b[50;1H╚"},
        // Plain lines: the rows they are chosen for are those of a 25-row screen.
        {25, 79, DisplayMode::Plain, nullptr},
        {24, 80, DisplayMode::Plain, nullptr},  // rows 20 to 23 would hold the error area
        {20, 80, DisplayMode::Plain, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.columns);
        Child child = startOnTerminal(c.rows, c.columns);
        if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
        if (child.pid == 0) {
            ConsoleState ctx;
            startConsole(ctx);
            ctx.title1 = "Title";
            drawFrame(ctx);
            int code = 0;
            if (ctx.mode != c.mode) code = 2;
            // A framed screen takes the terminal's height, 30 or 50; plain lines keep 25 even on a
            // terminal of 20 or 24 rows.
            if (ctx.screenRows != (c.bottomBorder != nullptr ? c.rows : 25)) code = 3;
            endRun(ctx);
            _exit(code);
        }
        std::string seen;
        readFrom(child.master, "", seen);
        close(child.master);
        EXPECT_EQ(exitCodeOf(child.pid), 0);
        if (c.bottomBorder != nullptr) {
            EXPECT_NE(seen.find(c.bottomBorder), std::string::npos);
        } else {
            EXPECT_EQ(seen.find("\x1b"), std::string::npos);
            EXPECT_NE(seen.find("Title"), std::string::npos);
        }
    }
}

TEST(TerminalMode, AsciiLookAlikesWhenTheLocaleIsNotUtf8) {
    Child child = startOnTerminal();
    if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
    if (child.pid == 0) {
        // Replaces the C.UTF-8 from startOnTerminal before the console starts.
        setenv("LC_ALL", "C", 1);
        ConsoleState ctx;
        startConsole(ctx);
        drawFrame(ctx);
        endRun(ctx);
        _exit(ctx.glyphs == GlyphSet::AsciiLookAlike ? 0 : 2);
    }
    std::string seen;
    readFrom(child.master, "", seen);
    close(child.master);
    EXPECT_EQ(exitCodeOf(child.pid), 0);
    EXPECT_NE(seen.find("+" + std::string(77, '=') + "+"), std::string::npos);
    // These two bytes begin the UTF-8 form of U+2540 to U+257F, where the double-line frame glyphs
    // lie.
    EXPECT_EQ(seen.find("\xE2\x95"), std::string::npos) << "box glyphs in UTF-8";
}

TEST(TerminalMode, AKeyCutsThePauseShortAndAnEscapeSequenceIsOneKey) {
    Child child = startOnTerminal();
    if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
    if (child.pid == 0) {
        ConsoleState ctx;
        startConsole(ctx);
        write(STDOUT_FILENO, "READY\n", 6);
        const auto start = std::chrono::steady_clock::now();
        pause(ctx, 5);
        const auto waited = std::chrono::steady_clock::now() - start;
        int code = 0;
        // The key is sent about 0.2 s after READY, so a wait of more than 3 s means it did not cut
        // the 5 s pause short.
        if (waited > std::chrono::seconds(3)) code = 2;
        // The cursor key was consumed whole; the "x" after it is the next key.
        usleep(100000);
        // The first call takes the "x", so the second must find nothing. Had the cursor key been
        // split up, its leftover bytes would make the second call true.
        if (!platform::keyWaiting()) code = 3;
        if (platform::keyWaiting()) code = 4;
        endRun(ctx);
        _exit(code);
    }
    std::string seen;
    readFrom(child.master, "READY", seen);
    // Gives the child time to enter pause, so that the key arrives during the wait.
    usleep(200000);
    ASSERT_EQ(write(child.master, "\x1b[Ax", 4), 4);
    readFrom(child.master, "", seen);
    close(child.master);
    EXPECT_EQ(exitCodeOf(child.pid), 0);
}

TEST(TerminalMode, InterruptRestoresTheKeyboardAndRemovesThePendingFile) {
    const std::string temporary =
        ::testing::TempDir() + "kestral-pending-" + std::to_string(getpid()) + ".tmp";
    struct Case {
        int signalNumber;
        int exitCode;
    };
    // 128 plus the signal number: SIGINT is 2 and SIGTERM 15. These are ordinary exits; a child
    // killed outright would give 1002 or 1015 from exitCodeOf.
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        SCOPED_TRACE(c.signalNumber);
        // The unnamed stream closes the file at the end of the statement, before the fork. It is
        // written anew for both signals, since the first run must have removed it.
        std::ofstream(temporary) << "partial bulletin";
        std::string seen;
        Child child = startFramedAndWaiting(temporary.c_str(), seen);
        if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
        termios during{};
        ASSERT_EQ(tcgetattr(child.master, &during), 0);
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
        kill(child.pid, c.signalNumber);
        // Waiting comes first, so that the settings and the file are looked at after the child's
        // clean-up. The master stays open until they have been read.
        EXPECT_EQ(exitCodeOf(child.pid), c.exitCode);
        termios after{};
        ASSERT_EQ(tcgetattr(child.master, &after), 0);
        EXPECT_NE(after.c_lflag & ICANON, 0u);
        EXPECT_NE(after.c_lflag & ECHO, 0u);
        close(child.master);
        EXPECT_NE(access(temporary.c_str(), F_OK), 0) << "pending file left behind";
    }
}

// A terminal made taller during the run: Ctrl-C gives the whole new height
// back to scrolling and leaves the prompt on its last row.
TEST(TerminalMode, InterruptAfterAResizeRestoresTheWholeScreenOfTheNewHeight) {
    std::string seen;
    Child child = startFramedAndWaiting(nullptr, seen);
    if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
    EXPECT_NE(seen.find("\x1b[1;25r"), std::string::npos) << "the frame's scrolling area";
    winsize taller{};
    taller.ws_row = 35;
    taller.ws_col = 80;
    ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &taller), 0);
    usleep(100000);
    kill(child.pid, SIGINT);
    // Kept apart from seen, which already holds the 25-row scrolling area from the frame and would
    // fail the check below.
    std::string after;
    readFrom(child.master, "", after);
    close(child.master);
    EXPECT_EQ(exitCodeOf(child.pid), 130);
    EXPECT_EQ(after.find("\x1b[1;25r"), std::string::npos) << after;
    EXPECT_NE(after.find("\x1b[1;35r"), std::string::npos) << after;
    EXPECT_NE(after.find("\x1b[35;1H"), std::string::npos) << after;
}

TEST(TerminalMode, UncaughtFailureStillRestoresTheKeyboard) {
    Child child = startOnTerminal();
    if (child.pid < 0) GTEST_SKIP() << "no pseudo-terminal here: forkpty failed";
    if (child.pid == 0) {
        ConsoleState ctx;
        startConsole(ctx);
        write(STDOUT_FILENO, "READY\n", 6);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // the abort leaves no core file behind
        // Keeps the child alive long enough for the parent to read the keyboard settings before
        // the abort.
        usleep(300000);
        std::terminate();
    }
    std::string seen;
    readFrom(child.master, "READY", seen);
    termios during{};
    ASSERT_EQ(tcgetattr(child.master, &during), 0);
    EXPECT_EQ(during.c_lflag & ICANON, 0u);
    // 1000 + 6: the keyboard is restored, yet the process still dies of SIGABRT and does not turn
    // into a normal exit.
    EXPECT_EQ(exitCodeOf(child.pid), 1000 + SIGABRT);
    termios after{};
    ASSERT_EQ(tcgetattr(child.master, &after), 0);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    close(child.master);
}

}  // namespace
}  // namespace kestral::console
