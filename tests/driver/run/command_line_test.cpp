/*
 * Checks how the command tail is sorted into help, version, check or an ordinary run, and what the
 * user then sees. tailRequest and helpText are called directly, while other tests start the
 * program in a test tree and compare its exit status and output. Those runs have a valid
 * configuration at hand, so an argument that was wrongly ignored or wrongly taken as a file name
 * shows up in the result. The help text is also checked for both kinds of host, with and without
 * drive letters of its own.
 */
#include "driver/run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"

namespace kestral::driver {
namespace {

// The tail has to match as a whole, with only the case ignored. A blank before or after it, a
// second word or a doubled letter makes it an ordinary run, as "--help " and "-hh" show.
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
    // The brackets in the message make leading and trailing blanks of a failing tail visible.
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

// The output must equal helpText for this host, so the program may add nothing of its own, neither
// a screen nor a status line.
TEST(CommandLine, HelpAndVersionPrintAndEndWithoutARun) {
    testsupport::BbsTree tree("help");
    testsupport::writeMinimalBbs(tree);
    for (const char* tail : {"--help", "-h", "-H", "/?", "--HELP"}) {
        SCOPED_TRACE(tail);
        const testsupport::RunResult shown = runWith(tree, tail);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_EQ(shown.out, helpText(platform::hostDriveLetters()));
        // rfind with position 0 can match only at the very start, so this checks the first line
        // and not just that the text occurs somewhere.
        EXPECT_EQ(shown.out.rfind("Usage: kestral [CONFIGURATION-FILE]\n", 0), 0u) << shown.out;
        EXPECT_NE(shown.out.find("KESTRAL_DRIVES"), std::string::npos);
        EXPECT_NE(shown.out.find("kestral --check [CONFIGURATION-FILE]\n"), std::string::npos);
        // No escape character may appear, as the help has to stay plain text when it is sent to a
        // file.
        EXPECT_EQ(shown.out.find('\x1b'), std::string::npos);
    }
    for (const char* tail : {"--version", "-V", "--VERSION"}) {
        SCOPED_TRACE(tail);
        const testsupport::RunResult named = runWith(tree, tail);
        EXPECT_EQ(named.status, 0);
        // The whole output is compared, so the version is one line and nothing follows it.
        EXPECT_EQ(named.out, "kestral 2.59\n");
    }
}

// The help names every exit status the program ends with (on a host with
// drive letters of its own, those it meets there: no signals but Ctrl-C).
TEST(CommandLine, HelpListsEveryExitStatus) {
    const std::string help(helpText(platform::DriveLetters::MappedOnly));
    for (ExitStatus status :
         {ExitStatus::Success, ExitStatus::FatalConfiguration, ExitStatus::ErrorReport,
          ExitStatus::FileErrorReport, ExitStatus::HungUp, ExitStatus::Interrupted,
          ExitStatus::Quit, ExitStatus::Terminated}) {
        // The number has to stand alone, after a blank or at the start of a line and before a
        // blank. Searching for the digits only would let the 1 in "130" pass for status 1.
        const std::string number = std::to_string(static_cast<int>(status));
        EXPECT_TRUE(help.find(" " + number + " ") != std::string::npos ||
                    help.find("\n" + number + " ") != std::string::npos)
            << number;
    }
}

// The help speaks the host's language: a host with drive letters of its own
// hears of them, the batch file and KESTRAL.TXT, never of cron or signals.
TEST(CommandLine, HelpSpeaksOfTheHostsDrivesRunsAndManual) {
    // Each host has words its help must contain and words it must not. The second list catches
    // text meant for the other kind of host.
    const struct {
        platform::DriveLetters host;
        std::vector<std::string_view> said, unsaid;
    } cases[] = {
        {platform::DriveLetters::MappedOnly,
         {"C=/srv/bbs", "(unset or empty: drive C is /)", "cron", "143 terminated",
          "See kestral(1)"},
         {"KESTRAL.TXT", "CD /D", "ERRORLEVEL"}},
        {platform::DriveLetters::HostsOwn,
         {"C=D:\\BBS", "every letter is the drive of", "CD /D C:\\WC\n",
          "C:\\WC\\KESTRAL.EXE > C:\\WC\\KESTRAL.LOG 2>&1\n", "ERRORLEVEL",
          "130 Ctrl-C or Ctrl-Break", "a log-off or a shutdown", "See KESTRAL.TXT"},
         {"/srv/bbs", "drive C is /", "cron", "SIGTERM", "kestral(1)", "terminal"}},
    };
    for (const auto& c : cases) {
        const std::string help = helpText(c.host);
        for (std::string_view words : c.said)
            EXPECT_NE(help.find(words), std::string::npos) << words;
        for (std::string_view words : c.unsaid)
            EXPECT_EQ(help.find(words), std::string::npos) << words;
        // Every line fits an 80-column console.
        std::size_t start = 0;
        // Each pass measures one line from start up to its newline, then moves start past that
        // newline. A line of 79 characters passes and one of 80 fails; text after the last newline
        // is not measured.
        for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
    }
}

// These tails come close to asking for help but do not match, so they name a configuration file
// that does not exist. Falling back to the KESTRAL.CFG that is there would end with status 0 and
// fail the test.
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
        // The message speaks of KESTRAL.CFG even though another name was given.
        EXPECT_TRUE(
            run.hasErrorLine("Configuration file: KESTRAL.CFG not in path.  See documentation."))
            << run.transcript();
        EXPECT_EQ(run.out.find("Usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace kestral::driver
