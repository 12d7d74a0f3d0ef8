/*
 * Checks what a command tail leads to, first by asking tailRequest directly, then by running the
 * program with such arguments and comparing its exit status, output and error text. The runs start
 * in the WC folder of a small BBS tree that must be written before the program is started. One
 * more test holds the help text against the exit status values, so the two have to be changed
 * together.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/run_stop.h"
#include "support/bbs_tree.h"

namespace kestral::driver {
namespace {

// The whole tail has to match, not just its start: a blank before or after "--help", or a second
// word, makes it a request to run. Letter case does not matter here, while "--CHECK" in capitals
// asks for a run.
TEST(CommandLine, TheHelpAndVersionTailsInAnyCaseAskForThem) {
    struct Case {
        std::string tail;
        TailRequest request;
    } cases[] = {
        {"--help", TailRequest::Help},
        {"--HELP", TailRequest::Help},
        {"-h", TailRequest::Help},
        {"-H", TailRequest::Help},
        {"/?", TailRequest::Help},
        {"--version", TailRequest::Version},
        {"--Version", TailRequest::Version},
        {"-V", TailRequest::Version},
        {"-v", TailRequest::Version},
        {"", TailRequest::Run},
        {"MY.CFG", TailRequest::Run},
        {" --help", TailRequest::Run},
        {"--help ", TailRequest::Run},
        {"--help X", TailRequest::Run},
        {"-hh", TailRequest::Run},
        {"/", TailRequest::Run},
        {"--version --help", TailRequest::Run},
        {"--check", TailRequest::Check},
    };
    for (const Case& c : cases) EXPECT_EQ(tailRequest(c.tail), c.request) << "[" << c.tail << "]";
}

// The program run with one argument where a KESTRAL.CFG is at hand, so that
// an argument taken as a file name would show as a run, not as help.
testsupport::RunResult runWith(const testsupport::BbsTree& tree, const char* argument) {
    testsupport::RunOptions options;
    options.args = {argument};
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    return testsupport::runProgram(options);
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithoutARun) {
    testsupport::BbsTree tree("help");
    testsupport::writeMinimalBbs(tree);
    for (const char* tail : {"--help", "-h", "-H", "/?", "--HELP"}) {
        SCOPED_TRACE(tail);
        const testsupport::RunResult shown = runWith(tree, tail);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "");
        // Searching backwards from position 0 can match only at the very start, so this says that
        // the output begins with the usage line.
        EXPECT_EQ(shown.out.rfind("Usage: kestral [CONFIGURATION-FILE]\n", 0), 0u) << shown.out;
        EXPECT_NE(shown.out.find("KESTRAL_DRIVES"), std::string::npos);
        EXPECT_NE(shown.out.find("kestral --check [CONFIGURATION-FILE]\n"), std::string::npos);
        // No escape byte may appear: the help is plain text without terminal sequences.
        EXPECT_EQ(shown.out.find('\x1b'), std::string::npos);
    }
    for (const char* tail : {"--version", "-V", "--VERSION"}) {
        SCOPED_TRACE(tail);
        const testsupport::RunResult named = runWith(tree, tail);
        EXPECT_EQ(named.status, 0);
        // The whole output is compared, so a new version number has to be changed here too.
        EXPECT_EQ(named.out, "kestral 2.59\n");
    }
}

// The help names every exit status the program ends with.
TEST(CommandLine, HelpListsEveryExitStatus) {
    const std::string help(helpText());
    // This list is kept by hand: an exit status added to the enum is not checked until it is added
    // here.
    for (ExitStatus status :
         {ExitStatus::Success, ExitStatus::FatalConfiguration, ExitStatus::ErrorReport,
          ExitStatus::FileErrorReport, ExitStatus::HungUp, ExitStatus::Interrupted,
          ExitStatus::Quit, ExitStatus::Terminated}) {
        const std::string number = std::to_string(static_cast<int>(status));
        // The number must stand as a word of its own, after a blank or a line start and before a
        // blank. Without that, a 1 would be found inside a 12 and a missing entry would go
        // unnoticed.
        EXPECT_TRUE(help.find(" " + number + " ") != std::string::npos ||
                    help.find("\n" + number + " ") != std::string::npos)
            << number;
    }
}

TEST(CommandLine, AnyOtherTailIsTheConfigurationFileName) {
    testsupport::BbsTree tree("tail");
    testsupport::writeMinimalBbs(tree);
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--help", "x"}, std::vector<std::string>{"-help"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        testsupport::RunOptions options;
        options.args = args;
        options.env = tree.environment();
        options.cwd = tree.path("WC");
        testsupport::RunResult run = testsupport::runProgram(options);
        EXPECT_EQ(run.status, 1) << run.transcript();
        // The message names KESTRAL.CFG although the argument was another name, so the text does
        // not tell which file was asked for.
        EXPECT_TRUE(
            run.hasErrorLine("Configuration file: KESTRAL.CFG not in path.  See documentation."))
            << run.transcript();
        EXPECT_EQ(run.out.find("Usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace kestral::driver
