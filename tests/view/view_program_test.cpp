/*
 * Tests the viewer at two levels. Argument reading and the choice of colours are called directly,
 * while the ViewProgram tests start the built program and check its exit status and captured
 * output. Those runs go either through runExecutable or onto a pseudo-terminal, because the
 * colours depend on whether the output is a terminal. The bulletins they show are written into a
 * BbsTree belonging to the test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/host_environment.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"
#include "support/terminal_run.h"
#include "view/view_options.h"

namespace kestral::view {
namespace {

using testsupport::BbsTree;
using testsupport::RunOptions;
using testsupport::RunResult;

RunOptions viewCommand(std::vector<std::string> args, std::vector<std::string> env = {}) {
    RunOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    return options;
}

RunResult runView(std::vector<std::string> args, std::vector<std::string> env = {}) {
    return testsupport::runExecutable(KESTRAL_VIEW_BINARY,
                                      viewCommand(std::move(args), std::move(env)));
}

// The terminal is the default 25 by 80. Standard error is the same terminal, so messages land in
// out as well, and the terminal may turn a line feed into CR LF; checks on this output therefore
// look for pieces within a line.
RunResult runViewOnTerminal(std::vector<std::string> args, std::vector<std::string> env) {
    return testsupport::runOnTerminal(KESTRAL_VIEW_BINARY,
                                      viewCommand(std::move(args), std::move(env)));
}

// A lone "-" is taken as a file name, and "--" ends the options, so the "--html" after it is a
// file name too. --help wins even after a file, and a second file is a usage error.
TEST(ViewArguments, ReadTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        ViewCommand command;
        OutputKind output;
        ColourChoice colour;
        std::string file;
    } cases[] = {
        {{"BULL5.BBS"}, ViewCommand::Show, OutputKind::Terminal, ColourChoice::Auto, "BULL5.BBS"},
        {{"--html", "x.bbs"}, ViewCommand::Show, OutputKind::Html, ColourChoice::Auto, "x.bbs"},
        {{"x.bbs", "--color"},
         ViewCommand::Show,
         OutputKind::Terminal,
         ColourChoice::Always,
         "x.bbs"},
        {{"-"}, ViewCommand::Show, OutputKind::Terminal, ColourChoice::Auto, "-"},
        {{"--", "--html"}, ViewCommand::Show, OutputKind::Terminal, ColourChoice::Auto, "--html"},
        {{"x", "--help"}, ViewCommand::Help, OutputKind::Terminal, ColourChoice::Auto, ""},
        {{"--version"}, ViewCommand::Version, OutputKind::Terminal, ColourChoice::Auto, ""},
        {{}, ViewCommand::UsageError, OutputKind::Terminal, ColourChoice::Auto, ""},
        {{"--frobnicate", "x"},
         ViewCommand::UsageError,
         OutputKind::Terminal,
         ColourChoice::Auto,
         ""},
        {{"a", "b"}, ViewCommand::UsageError, OutputKind::Terminal, ColourChoice::Auto, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ViewArguments parsed = parseViewArguments(c.args);
        EXPECT_EQ(parsed.command, c.command);
        if (c.command == ViewCommand::UsageError) {
            EXPECT_FALSE(parsed.error.empty());
            continue;
        }
        // Output, colour and file are compared for Show alone; in the other rows those columns
        // only fill the struct.
        if (c.command != ViewCommand::Show) continue;
        EXPECT_EQ(parsed.options.output, c.output);
        EXPECT_EQ(parsed.options.colour, c.colour);
        EXPECT_EQ(parsed.options.file, c.file);
    }
}

// The automatic choice needs both a terminal and no NO_COLOR, where an empty value counts as not
// set. ColourChoice::Always overrides both, as the last two cases show.
TEST(ViewArguments, ColoursOnlyOnATerminalWithoutNoColor) {
    ViewOptions automatic;
    ViewOptions forced;
    forced.colour = ColourChoice::Always;
    // NO_COLOR as the environment gives it, told through the platform's reading.
    struct Case {
        const ViewOptions* options;
        bool terminal;
        std::optional<std::string> noColor;
        TerminalStyle style;
    } cases[] = {
        {&automatic, true, std::nullopt, TerminalStyle::Ansi},
        {&automatic, true, "", TerminalStyle::Ansi},
        {&automatic, true, "1", TerminalStyle::Plain},
        {&automatic, false, std::nullopt, TerminalStyle::Plain},
        {&forced, false, std::nullopt, TerminalStyle::Ansi},
        {&forced, true, "1", TerminalStyle::Ansi},
    };
    for (const Case& c : cases) {
        // Must stand before the call below, which reads the environment; it lasts for one pass of
        // the loop, so no case sees the value of another.
        testsupport::ScopedEnv noColor("NO_COLOR", c.noColor);
        EXPECT_EQ(chooseTerminalStyle(*c.options, c.terminal, platform::colourWishOfEnvironment()),
                  c.style)
            << c.terminal << " " << c.noColor.value_or("(unset)");
    }
}

// Pins the exit statuses that scripts can rely on: 0 for help and version, 1 for a bad command
// line, 2 for a bulletin that cannot be opened.
TEST(ViewProgram, HelpVersionAndBadCommandLines) {
    RunResult help = runView({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: kestral-view", 0), 0u) << help.out;

    RunResult version = runView({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kestral-view ", 0), 0u) << version.out;

    RunResult none = runView({});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no bulletin file given"), std::string::npos) << none.err;
    // The complaint goes to standard error alone, so a redirected page or text never receives it.
    EXPECT_TRUE(none.out.empty());

    RunResult missing = runView({"/nonexistent/BULL5.BBS"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("/nonexistent/BULL5.BBS"), std::string::npos) << missing.err;
}

TEST(ViewProgram, PlainThroughAPipeColourOnATerminal) {
    BbsTree tree("view");
    // The first line holds only a clear and a colour code, so in plain text it leaves just the
    // empty line that the piped output starts with.
    tree.write("BULL5.BBS", "@CLS@@07@\r\n@0E@Yellow \xC9\xCD\xBB\r\n@PAUSE@\r\n");
    std::string file = tree.path("BULL5.BBS").string();

    // TERM is the same as in the terminal runs below, so the plain result comes from where the
    // output goes and not from the kind of terminal named.
    RunResult piped = runView({file}, {"TERM=xterm"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "\nYellow ╔═╗\nPress any key to continue...\n");

    RunResult coloured = runViewOnTerminal({file}, {"TERM=xterm"});
    EXPECT_EQ(coloured.status, 0);
    EXPECT_NE(coloured.out.find("\x1b[2J"), std::string::npos) << coloured.out;
    EXPECT_NE(coloured.out.find("\x1b[0;93;40mYellow ╔═╗"), std::string::npos) << coloured.out;

    // Still a terminal, so NO_COLOR alone must account for the missing escape codes.
    RunResult noColour = runViewOnTerminal({file}, {"TERM=xterm", "NO_COLOR=1"});
    EXPECT_EQ(noColour.status, 0);
    EXPECT_EQ(noColour.out.find('\x1b'), std::string::npos) << noColour.out;
    EXPECT_NE(noColour.out.find("Yellow ╔═╗"), std::string::npos) << noColour.out;

    // No terminal here: --color has to bring the colours by itself.
    RunResult forced = runView({"--color", file});
    EXPECT_NE(forced.out.find("\x1b[0;93;40mYellow"), std::string::npos) << forced.out;
}

TEST(ViewProgram, HtmlPageOfAFile) {
    BbsTree tree("view-html");
    // One RIP line and one line of text: the first is left out and counted, the second shown. With
    // a count of 1 the note reads "line", where the four lines of the render test give "lines".
    tree.write("HELLO.RIP", "!|1K|*\r\n@0B@Hello\r\n");
    RunResult page = runView({"--html", tree.path("HELLO.RIP").string()});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.out.find("<title>HELLO.RIP</title>"), std::string::npos);
    EXPECT_NE(page.out.find("<span class=\"b0 fB\">Hello</span>"), std::string::npos);
    EXPECT_NE(page.out.find("1 RIP graphics line not shown."), std::string::npos);
}

}  // namespace
}  // namespace kestral::view
