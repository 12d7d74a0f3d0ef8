// The built program on a pseudo-terminal: the framed screen and its status rows
// reach the terminal, and each way of ending keeps its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/terminal_run.h"
#include "support/terminal_screen.h"

namespace kestral::console {
namespace {

using testsupport::BbsTree;
using testsupport::Keyboard;

std::vector<std::string> terminalEnvironment(const BbsTree& tree) {
    std::vector<std::string> env;
    for (const std::string& entry : tree.environment()) {
        if (entry.rfind("TERM=", 0) != 0 && entry.rfind("LANG=", 0) != 0) env.push_back(entry);
    }
    env.push_back("TERM=xterm");
    env.push_back("LANG=C.UTF-8");
    return env;
}

// Which file the tree lacks.
enum class Missing { Nothing, Configuration, Makewild };

TEST(ProgramOnTerminal, DrawsTheFrameAndTheStatusRows) {
    struct Case {
        const char* name;
        Missing missing;
        int status;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"normal run",
         Missing::Nothing,
         0,
         {"Reading configuration file", "Output file is complete."}},
        {"configuration found nowhere",
         Missing::Configuration,
         1,
         {"Configuration file: KESTRAL.CFG not in path.  See documentation."}},
        // Before the frame: the bare screen, yet each text on its own row, centred.
        {"MAKEWILD.DAT found nowhere",
         Missing::Makewild,
         3,
         {"\x1b[20;17HUnable to locate MAKEWILD.DAT in the DOS path.",
          "\x1b[22;26HECode error: 258, Element: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        testsupport::writeMinimalBbs(tree);
        if (c.missing == Missing::Configuration)
            std::filesystem::remove(tree.path("WC/KESTRAL.CFG"));
        if (c.missing == Missing::Makewild) std::filesystem::remove(tree.path("WC/MAKEWILD.DAT"));
        testsupport::RunOptions options;
        options.env = terminalEnvironment(tree);
        options.cwd = tree.path("WC");
        const testsupport::RunResult result = testsupport::runOnTerminal(KESTRAL_BINARY, options);
        EXPECT_EQ(result.status, c.status) << result.out;
        EXPECT_NE(result.out.find("\x1b["), std::string::npos) << "no cursor addressing";
        const bool framed = c.missing != Missing::Makewild;
        EXPECT_EQ(result.out.find("╔═══") != std::string::npos, framed) << "frame";
        EXPECT_EQ(result.out.find("═══╝") != std::string::npos, framed);
        EXPECT_EQ(result.out.find("KESTRAL version 2.59") != std::string::npos, framed);
        for (const std::string& text : c.shown) {
            EXPECT_NE(result.out.find(text), std::string::npos) << text;
        }
    }
}

// Where the framed screen cannot serve (rows 20 to 23 cut off, a wait no key
// can end, keys that would reach the shell), the run prints plain lines on
// the terminal: no codes, no frame, the error line, and no wait.
TEST(ProgramOnTerminal, SmallTerminalsAndAKeyboardElsewhereGetPlainLines) {
    struct Case {
        const char* name;
        int rows, columns;
        Keyboard keyboard;
    };
    const Case cases[] = {
        {"80 x 20", 20, 80, Keyboard::Program},
        {"80 x 24", 24, 80, Keyboard::Program},
        {"79 x 25", 25, 79, Keyboard::Program},
        {"standard input from /dev/null", 25, 80, Keyboard::DevNull},
        {"a background job", 25, 80, Keyboard::BackgroundJob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        // The error report, which waits 5 seconds on the framed screen.
        testsupport::writeMinimalBbs(tree, "HIGHLIGHT=9-2\r\n");
        testsupport::RunOptions options;
        options.env = terminalEnvironment(tree);
        options.cwd = tree.path("WC");
        const auto start = std::chrono::steady_clock::now();
        const testsupport::RunResult result =
            testsupport::runOnTerminal(KESTRAL_BINARY, options, c.rows, c.columns, c.keyboard);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
            << "the run waited";
        EXPECT_EQ(result.status, 2) << result.out;
        EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("═"), std::string::npos) << "a frame was drawn";
        EXPECT_TRUE(result.hasLine("Reading configuration file")) << result.out;
        EXPECT_TRUE(result.hasLine("ERROR Parsing HIGHLIGHT data from KESTRAL.CFG")) << result.out;
        EXPECT_EQ(result.out.find("terminate in"), std::string::npos) << result.out;
    }
}

// Plain lines are those of a 25-row screen whatever the terminal's size: the
// same as through a pipe, each output's "Writing: " line included when two
// outputs name one file.
TEST(ProgramOnTerminal, PlainLinesAreTheSameOnATerminalOfAnySize) {
    BbsTree tree("any-size");
    testsupport::writeMinimalBbs(
        tree, testsupport::dosLines({"HELLO=C:\\WC\\H.TXT", "HELLO=C:\\WC\\H.TXT"}));
    testsupport::RunOptions options;
    options.env = terminalEnvironment(tree);
    options.cwd = tree.path("WC");
    const testsupport::RunResult piped = testsupport::runProgram(options);
    ASSERT_EQ(piped.status, 0) << piped.transcript();
    EXPECT_EQ(std::count(piped.lines.begin(), piped.lines.end(), "Writing: C:\\WC\\H.TXT"), 2);
    for (const int rows : {12, 20}) {
        SCOPED_TRACE(rows);
        const testsupport::RunResult shown =
            testsupport::runOnTerminal(KESTRAL_BINARY, options, rows, 80);
        EXPECT_EQ(shown.status, 0) << shown.out;
        EXPECT_EQ(shown.lines, piped.lines) << shown.out;
    }
}

// What an 80 x 25 terminal shows at the end of a run whose two logs are
// missing, the first with the longer name, and whose output name is 71
// characters long.
TEST(ProgramOnTerminal, RowsKeepInsideTheFrameAndShowNoLeftOverText) {
    BbsTree tree("rows");
    const std::string name = "C:\\WC\\" + std::string(61, 'N') + ".TXT";
    ASSERT_EQ(name.size(), 71u);
    testsupport::writeMinimalBbs(tree, testsupport::dosLines({
                                           "HELLO=" + name,
                                           "STALEDAYS=0",
                                           "LOGFILE=C:\\LOGS\\A_VERY_LONG_LOG_NAME.LOG",
                                           "LOGTYPE=WCGATE",
                                           "NETNAME=One",
                                           "LOGFILE=C:\\B.LOG",
                                           "LOGTYPE=WCGATE",
                                           "NETNAME=Two",
                                       }));
    testsupport::RunOptions options;
    options.env = terminalEnvironment(tree);
    options.cwd = tree.path("WC");
    const testsupport::RunResult result = testsupport::runOnTerminal(KESTRAL_BINARY, options);
    ASSERT_EQ(result.status, 0) << result.out;
    testsupport::TerminalScreen screen(25, 80);
    screen.feed(result.out);
    // The end's line end scrolls the screen up one row: row r shows on r - 1.
    auto shown = [&](int row, int first, int last) { return screen.row(row - 1, first, last); };

    // Row 10: the second log's message alone, centred between the side bars.
    const std::string missing = "C:\\B.LOG not found - skipping.";  // 30 characters
    const int from = 40 - static_cast<int>(missing.size() / 2);     // columns 25 to 54
    EXPECT_EQ(shown(10, 2, from - 1), std::string(static_cast<std::size_t>(from - 2), ' '));
    EXPECT_EQ(shown(10, from, from + 29), missing);
    EXPECT_EQ(shown(10, from + 30, 78), std::string(static_cast<std::size_t>(78 - from - 29), ' '));
    EXPECT_EQ(shown(10, 79, 79), "║");

    // Row 13: the "Writing: " line up to column 78; the bar and column 80 stay.
    const std::string writing = "Writing: " + name;
    EXPECT_EQ(shown(13, 18, 78), writing.substr(0, 61));
    EXPECT_EQ(shown(13, 79, 79), "║");
    EXPECT_EQ(shown(13, 80, 80), " ");
    EXPECT_TRUE(tree.read("WC/" + std::string(61, 'N') + ".TXT").size() > 0);
}

}  // namespace
}  // namespace kestral::console
