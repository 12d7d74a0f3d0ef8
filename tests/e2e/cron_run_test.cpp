// The built program as cron runs it: no terminal, progress lines on standard
// output, the lines of an error end on standard error, no wait and no request
// to wait; and the crontab line of the README, run as written there, which
// keeps a night's lines in a log file and mails only the error lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/documented_lines.h"
#include "support/host_kind.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::RunOptions;
using testsupport::RunResult;
using Lines = std::vector<std::string>;

// Expected at the start of standard output in the runs that get as far as reading the
// configuration, and at the start of the night's log.
const Lines kTitles = {
    "KESTRAL version 2.59, for Wildcat 4.x & 3.x BBS network mail",
    "Echomail and netmail traffic bulletins from the mail tools' logs",
    "Free for every sysop to use and share",
};

enum class Fault { None, DuplicateHub, BadHighlight, MakewildNowhere, LogsMissing };

void writeTree(const BbsTree& tree, Fault fault) {
    // The link-health lines of a night without mail are left aside (STALEDAYS=0).
    std::vector<std::string> config = {"BBSNAME=Cron Test", "HELLO=C:\\WC\\HELLO.TXT",
                                       "STALEDAYS=0"};
    if (fault == Fault::BadHighlight) config.push_back("HIGHLIGHT=9-2");
    for (const char* id : {"NET1", fault == Fault::DuplicateHub ? "NET1" : "NET2"}) {
        config.insert(config.end(), {"LOGFILE=C:\\LOGS\\TNET.LOG", "LOGTYPE=TNET",
                                     std::string("HUBID=") + id, "NETNAME=Net"});
    }
    testsupport::writeMinimalBbs(tree, dosLines(config));
    // The hubs' log is there, empty: a night without mail.
    if (fault != Fault::LogsMissing) tree.write("LOGS/TNET.LOG", "");
    if (fault == Fault::MakewildNowhere) std::filesystem::remove(tree.path("WC/MAKEWILD.DAT"));
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST(CronRun, ErrorLinesOnStandardErrorAtOnceAndNoPromiseOfAWait) {
    struct Case {
        const char* name;
        Fault fault;
        int status;
        Lines errors;    // standard error, whole
        Lines progress;  // standard output after the titles, whole
    };
    const Lines reading = {"Reading configuration file"};
    const std::vector<Case> cases = {
        {"fatal configuration message",
         Fault::DuplicateHub,
         1,
         {"Duplicate HUB name found in the configuration:  NET1"},
         reading},
        // The error report that waits 5 seconds on a terminal.
        {"error report",
         Fault::BadHighlight,
         2,
         {"ERROR Parsing HIGHLIGHT data from KESTRAL.CFG"},
         reading},
        {"file-error report before the frame",
         Fault::MakewildNowhere,
         3,
         {"Unable to locate MAKEWILD.DAT in the DOS path.", "ECode error: 258, Element: 0"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeTree(tree, c.fault);
        // Taken after the tree is built, so that only the run is timed. A steady clock doesn't
        // jump when the system time is set.
        const auto start = std::chrono::steady_clock::now();
        RunOptions options;
        options.env = tree.environment();
        options.cwd = tree.path("WC");
        const RunResult r = testsupport::runProgram(options);
        // Three seconds leave room for starting the program yet stay below the 5 seconds that the
        // error report waits on a terminal.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
            << "the run waited";
        EXPECT_EQ(r.status, c.status) << r.transcript();
        EXPECT_EQ(r.errorLines, c.errors) << r.transcript();
        Lines progress = c.progress;
        // Without MAKEWILD.DAT the run ends before the titles are printed, so standard output must
        // be empty. For BadHighlight the list becomes the three titles and "Reading configuration
        // file", four lines in all.
        if (c.fault != Fault::MakewildNowhere)
            progress.insert(progress.begin(), kTitles.begin(), kTitles.end());
        EXPECT_EQ(r.lines, progress) << r.transcript();
        // Both streams are searched, since a promise of a wait would be wrong on either of them.
        for (const std::string& text : {r.out, r.err}) {
            EXPECT_FALSE(contains(text, "terminate in")) << r.transcript();
            EXPECT_FALSE(contains(text, "PLEASE WRITE DOWN")) << r.transcript();
            EXPECT_FALSE(contains(text, "strike any key")) << r.transcript();
        }
    }
}

// The README's crontab line, as written there, with the BBS's drive C, the
// program and the log put where the test has them.
std::string crontabCommand(const BbsTree& tree, const std::string& log) {
    std::string line = testsupport::documentedLine(testsupport::readme(), "30 5 * * *");
    line = line.substr(std::string("30 5 * * *").size());
    line = testsupport::replaceAll(line, "/srv/bbs", tree.root.string());
    line = testsupport::replaceAll(line, "/usr/bin/kestral", KESTRAL_BINARY);
    return testsupport::replaceAll(line, "/var/log/kestral.log", log);
}

TEST(CronRun, TheReadmeCrontabLineLogsTheNightAndMailsOnlyTheErrors) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it runs the crontab line through /bin/sh";
    struct Case {
        const char* name;
        Fault fault;
        Lines mailed;    // what cron would mail: the job's standard output and error
        Lines progress;  // the log's lines from standard output, after the titles
    };
    const Lines reading = {"Reading configuration file"};
    const std::vector<Case> cases = {
        {"a good night",
         Fault::None,
         {},
         {"Reading configuration file", "Scanning logs for transfer dates",
          "Reading logs for message traffic", "Writing: C:\\WC\\HELLO.TXT",
          "Output file is complete."}},
        // A warning and then more progress lines: the lines written after the
        // warning must not overwrite it in the log.
        {"a night whose logs are missing",
         Fault::LogsMissing,
         {"kestral: none of the 2 logs was found; drive C is {C} (KESTRAL_DRIVES); "
          "run kestral --check"},
         {"Reading configuration file", "Scanning logs for transfer dates",
          "C:\\LOGS\\TNET.LOG not found - skipping.", "C:\\LOGS\\TNET.LOG not found - skipping.",
          "Reading logs for message traffic", "C:\\LOGS\\TNET.LOG not found - skipping.",
          "C:\\LOGS\\TNET.LOG not found - skipping.", "Writing: C:\\WC\\HELLO.TXT",
          "Output file is complete."}},
        {"a failed night",
         Fault::BadHighlight,
         {"ERROR Parsing HIGHLIGHT data from KESTRAL.CFG"},
         {"Reading configuration file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeTree(tree, c.fault);
        const std::string log = tree.path("kestral.log").string();
        tree.write("kestral.log", "the night before\n");  // started afresh
        RunOptions options;
        options.args = {"-c", crontabCommand(tree, log)};
        options.env = tree.environment();
        const RunResult r = testsupport::runExecutable("/bin/sh", options);
        EXPECT_EQ(r.status, 0) << r.transcript();
        Lines expectedMail;
        for (const std::string& line : c.mailed)
            expectedMail.push_back(testsupport::replaceAll(line, "{C}", tree.root.string()));
        Lines mailed = r.lines;
        mailed.insert(mailed.end(), r.errorLines.begin(), r.errorLines.end());
        EXPECT_EQ(mailed, expectedMail) << r.transcript();

        // The whole log: the titles and the progress lines in their order, the
        // mailed lines in theirs, each once, nothing else. (The mailed lines
        // reach the log through tee, so where they fall among the progress
        // lines is not fixed.)
        const std::string logged = tree.read("kestral.log");
        Lines fromOutput, fromErrors;
        for (const std::string& line : testsupport::splitLines(logged)) {
            if (std::find(expectedMail.begin(), expectedMail.end(), line) != expectedMail.end())
                fromErrors.push_back(line);
            else
                fromOutput.push_back(line);
        }
        Lines progress = kTitles;
        progress.insert(progress.end(), c.progress.begin(), c.progress.end());
        EXPECT_EQ(fromOutput, progress) << logged;
        EXPECT_EQ(fromErrors, expectedMail) << logged;
    }
}

}  // namespace
}  // namespace kestral
