// The built program on small BBS trees: the normal end of a run without hubs
// or outputs, and every way the start-up and the configuration end a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/host_kind.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::makewildBytes;
using testsupport::MakewildSpec;
using testsupport::runExecutable;
using testsupport::runInWc;
using testsupport::RunOptions;
using testsupport::runProgram;
using testsupport::RunResult;
using testsupport::writeMinimalBbs;

// The singular form is what a run prints when its configuration names no output; the test below
// with two outputs expects the plural sentence instead.
const std::string kComplete = "Output file is complete.";
// This text and kBadFormat spell out KESTRAL.CFG even when the command tail names another file, so
// cases with a named file compare against the same constants.
const std::string kNotInPath = "Configuration file: KESTRAL.CFG not in path.  See documentation.";
const std::string kBadFormat = "Configuration file: KESTRAL.CFG bad format. See documentation.";

// Runs the program in C:\WC of the tree (drive C is the tree) with extra
// environment variables and a command tail.
RunResult runIn(const BbsTree& tree, const std::string& folder = "WC",
                std::vector<std::string> extraEnv = {}, std::vector<std::string> args = {}) {
    // The extra variables are appended to the tree's own list, not merged into it: a name that the
    // tree already sets would stand in the list twice.
    auto env = tree.environment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return runProgram({.args = args, .env = env, .cwd = tree.path(folder)});
}

TEST(Startup, AConfigurationWithoutHubsOrOutputsEndsComplete) {
    BbsTree tree;
    writeMinimalBbs(tree);
    RunResult r = runIn(tree);
    EXPECT_EQ(r.status, 0) << r.transcript();
    EXPECT_TRUE(r.hasLine("KESTRAL version 2.59, for Wildcat 4.x & 3.x BBS network mail"))
        << r.transcript();
    // Both positions are taken so that the order can be checked too. A negative index counts as
    // not found, and the test for reading >= 0 is needed because a missing line at -1 would let
    // the next comparison pass for a completion line at any position.
    int reading = r.lineIndex("Reading configuration file");
    int complete = r.lineIndex(kComplete);
    EXPECT_GE(reading, 0) << r.transcript();
    EXPECT_GT(complete, reading) << r.transcript();
    // The run has no terminal to draw on, so its screen text must hold no escape byte (0x1b)
    // anywhere, not just in the lines looked up above.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "escape codes in plain output";
}

// HELLO= and TOMCAT= each name an output, so two of them turn the closing sentence into the
// plural.
TEST(Startup, SeveralOutputLinesGiveThePluralCompletion) {
    BbsTree tree;
    writeMinimalBbs(tree, dosLines({"HELLO=C:\\WC\\HELLO.BBS", "TOMCAT=C:\\WC\\TC.BBS"}));
    RunResult r = runIn(tree);
    EXPECT_EQ(r.status, 0) << r.transcript();
    EXPECT_TRUE(r.hasLine("Output files are complete.")) << r.transcript();
}

// One row of the search test. The last field does double duty: it chooses the expected ending and,
// when not empty, is the text of the second error line.
struct LocateCase {
    std::string name;
    std::string cfgAt;  // where KESTRAL.CFG (or the named file) is
    std::string cwd;    // working directory in the tree
    std::vector<std::string> env;
    std::vector<std::string> args;  // the command tail
    // Empty when the file is found; else the line on standard error that says
    // where it was looked for, "{WC}" and "{OTHER}" standing for the host
    // paths of C:\WC and C:\CFG\OTHER.CFG.
    std::string notFound;
};

// Each row gets a fresh tree with a single configuration file in it, so a successful run can only
// have read that one, and a file left by an earlier row cannot satisfy a later one.
TEST(Startup, FindsTheConfigurationFileOrEndsNotInPath) {
    // The leading space lets the rows join this straight after "not in". {WC} stays a placeholder
    // because the host path differs with each tree, and the trees are created inside the loop.
    const std::string wc = " the current directory C:\\WC ({WC})";
    // The failing rows fix the limits of the search. An empty PATH entry ends it: with
    // C:\DOS;;C:\CFG the file in C:\CFG is not found, though C:\DOS;C:\CFG finds it. The words of
    // the tail are joined with a blank, so MY.CFG and X ask for "MY.CFG X" and the existing MY.CFG
    // does not match. A name that carries a path is looked for in that one place, and its message
    // therefore mentions no PATH.
    const std::vector<LocateCase> cases = {
        {"in the current directory", "WC/KESTRAL.CFG", "WC", {}, {}, ""},
        {"along a DOS PATH", "CFG/KESTRAL.CFG", "WC", {"PATH=C:\\DOS;C:\\CFG"}, {}, ""},
        {"named by the tail, lower case, trailing blank", "WC/MY.CFG", "WC", {}, {"my.cfg "}, ""},
        {"named with its path", "CFG/MY.CFG", "WC", {}, {"c:\\cfg\\my.cfg"}, ""},
        {"a blank tail means KESTRAL.CFG", "WC/KESTRAL.CFG", "WC", {}, {"  "}, ""},
        {"nowhere",
         "CFG/KESTRAL.CFG",
         "WC",
         {},
         {},
         "kestral: KESTRAL.CFG: not in" + wc + " nor on PATH (not set)"},
        {"behind an empty PATH entry",
         "CFG/KESTRAL.CFG",
         "WC",
         {"PATH=C:\\DOS;;C:\\CFG"},
         {},
         "kestral: KESTRAL.CFG: not in" + wc + " nor on PATH C:\\DOS;;C:\\CFG"},
        {"a two-word tail is one name",
         "WC/MY.CFG",
         "WC",
         {"PATH=C:\\DOS"},
         {"MY.CFG", "X"},
         "kestral: MY.CFG X: not in" + wc + " nor on PATH C:\\DOS"},
        {"a named file that is not there",
         "WC/KESTRAL.CFG",
         "WC",
         {},
         {"OTHER.CFG"},
         "kestral: OTHER.CFG: not in" + wc + " nor on PATH (not set)"},
        {"a named file with its path that is not there",
         "CFG/MY.CFG",
         "WC",
         {},
         {"C:\\CFG\\OTHER.CFG"},
         "kestral: C:\\CFG\\OTHER.CFG ({OTHER}): not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        // MAKEWILD.DAT and CONFDESC.DAT are in C:\WC in every row, so that the place of the
        // configuration file is the one thing that can make a run fail.
        tree.write("WC/MAKEWILD.DAT", makewildBytes({}));
        tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes({"Main"}));
        // The folder exists but stays empty, so a PATH that starts with C:\DOS makes the search
        // pass through a real folder without a match.
        tree.makeFolder("DOS");
        tree.write(c.cfgAt, "BBSNAME=Test\r\n");
        RunResult r = runIn(tree, c.cwd, c.env, c.args);
        if (c.notFound.empty()) {
            EXPECT_EQ(r.status, 0) << r.transcript();
            EXPECT_TRUE(r.hasLine(kComplete)) << r.transcript();
        } else {
            EXPECT_EQ(r.status, 1) << r.transcript();
            // make_preferred gives the path the host's own separators, since the names here are
            // written with forward slashes while the program reports host paths in native form.
            const auto host = [&](const char* below) {
                return tree.path(below).make_preferred().string();
            };
            // A row holds one of the two placeholders at most, and the replacement for the other
            // leaves its text as it is. {OTHER} is fixed to CFG/OTHER.CFG, so a row that names a
            // different missing file with its path needs a placeholder of its own.
            const std::string explanation =
                testsupport::replaceAll(testsupport::replaceAll(c.notFound, "{WC}", host("WC")),
                                        "{OTHER}", host("CFG/OTHER.CFG"));
            // The whole list is compared: exactly these two lines, the general message first and
            // the explanation after it. A further line on standard error fails the row.
            EXPECT_EQ(r.errorLines, (std::vector<std::string>{kNotInPath, explanation}))
                << r.transcript();
            EXPECT_FALSE(r.hasLine("Reading configuration file")) << r.transcript();
        }
    }
}

// The configuration file and MAKEWILD.DAT found through a relative PATH entry,
// or a name with a drive and no folder, are the files read: a stale copy where
// the drive's root would put them is never taken instead.
struct RelativeCase {
    std::string name;
    std::string cwd;
    std::vector<std::string> env;
    std::vector<std::string> args;
    std::string found;  // the configuration file the run must read
    std::string stale;  // another configuration file it must not read
};

// Which file was read is told by its effect. The two configurations differ in the output that
// HELLO= names, so FOUND.TXT appears if the right one was used and STALE.TXT if the other was.
TEST(Startup, RelativeNamesReadTheFileTheSearchFound) {
    const std::vector<RelativeCase> cases = {
        {"PATH=..\\ from C:\\WC\\DISP",
         "WC/DISP",
         {"PATH=..\\"},
         {},
         "WC/KESTRAL.CFG",
         "KESTRAL.CFG"},
        {"PATH=C:.. from C:\\WC\\DISP",
         "WC/DISP",
         {"PATH=C:.."},
         {},
         "WC/KESTRAL.CFG",
         "KESTRAL.CFG"},
        {"PATH=CFG from C:\\WC",
         "WC",
         {"PATH=C:\\DOS;CFG"},
         {},
         "WC/CFG/KESTRAL.CFG",
         "CFG/KESTRAL.CFG"},
        {"a drive and a name: the drive's current directory",
         "WC",
         {},
         {"c:kestral.cfg"},
         "WC/KESTRAL.CFG",
         "KESTRAL.CFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        // MAKEWILD.DAT is written to C:\WC alone, so the rows that start in C:\WC\DISP do not have
        // it in their current directory.
        tree.write("WC/MAKEWILD.DAT", makewildBytes({}));
        tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes({"Main"}));
        // The folder has to exist before the run, because two rows use it as the working
        // directory.
        tree.makeFolder("WC/DISP");
        tree.makeFolder("DOS");
        tree.write(c.found, dosLines({"HELLO=C:\\WC\\FOUND.TXT"}));
        tree.write(c.stale, dosLines({"HELLO=C:\\WC\\STALE.TXT"}));
        RunResult r = runIn(tree, c.cwd, c.env, c.args);
        EXPECT_EQ(r.status, 0) << r.transcript();
        EXPECT_TRUE(std::filesystem::exists(tree.path("WC/FOUND.TXT"))) << r.transcript();
        EXPECT_FALSE(std::filesystem::exists(tree.path("WC/STALE.TXT"))) << r.transcript();
    }
}

// The status is part of the row because the failures do not share one: a malformed hub or a
// duplicate ends with 1, a HIGHLIGHT= list that cannot be parsed with 2.
struct FatalCase {
    std::string name;
    std::string config;
    std::string message;
    int status;
};

TEST(Startup, ConfigurationFailuresEndWithTheirMessageAndStatus) {
    std::string sixteenHubs;
    // The counter runs from 0 to 15, which gives sixteen LOGFILE= lines, C:\LOG0 to C:\LOG15.
    for (int i = 0; i < 16; ++i) sixteenHubs += "LOGFILE=C:\\LOG" + std::to_string(i) + "\r\n";
    // Hub ids are compared without regard to case: net1 and NET1 collide, and the message shows
    // NET1. In the last row the range 5-1 runs downwards, which is refused, while an ascending
    // list such as 1-5,7,9 is accepted elsewhere in these tests.
    const std::vector<FatalCase> cases = {
        {"a 16th hub", sixteenHubs, kBadFormat, 1},
        {"a hub without a log type", dosLines({"LOGFILE=C:\\T.LOG", "HUBID=A", "NETNAME=N"}),
         kBadFormat, 1},
        {"a TNET hub without a hub id",
         dosLines({"LOGFILE=C:\\T.LOG", "LOGTYPE=TNET", "NETNAME=N"}), kBadFormat, 1},
        {"two TNET hubs with one hub id",
         dosLines({"LOGFILE=C:\\T1.LOG", "LOGTYPE=TNET", "HUBID=net1", "NETNAME=One",
                   "LOGFILE=C:\\T2.LOG", "LOGTYPE=TNET", "HUBID=NET1", "NETNAME=Two"}),
         "Duplicate HUB name found in the configuration:  NET1", 1},
        {"a HIGHLIGHT= list that does not parse", dosLines({"HIGHLIGHT=5-1"}),
         "ERROR Parsing HIGHLIGHT data from KESTRAL.CFG", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        writeMinimalBbs(tree, c.config);
        RunResult r = runIn(tree);
        EXPECT_EQ(r.status, c.status) << r.transcript();
        // The message has to be among the error lines but need not be the only one, unlike in the
        // search test, where the full list is compared.
        EXPECT_TRUE(r.hasErrorLine(c.message)) << r.transcript();
        EXPECT_FALSE(r.hasLine(kComplete)) << r.transcript();
    }
}

// KESTRAL.CFG in this tree is valid, so the failure can only come from OTHER.CFG, whose single hub
// has no log type. The message names KESTRAL.CFG all the same.
TEST(Startup, FatalMessagesNameKestralCfgWhateverFileWasNamed) {
    BbsTree tree;
    writeMinimalBbs(tree);
    tree.write("WC/OTHER.CFG", dosLines({"LOGFILE=C:\\T.LOG"}));
    RunResult r = runIn(tree, "WC", {}, {"other.cfg"});
    EXPECT_EQ(r.status, 1) << r.transcript();
    EXPECT_TRUE(r.hasErrorLine(kBadFormat)) << r.transcript();
}

TEST(Startup, NoConfdescInTheHomeDirectoryEndsTheRun) {
    BbsTree tree;
    writeMinimalBbs(tree);
    // The file is removed from an otherwise complete tree, which leaves its absence as the sole
    // reason for the run to fail.
    std::filesystem::remove(tree.path("WC/CONFDESC.DAT"));
    RunResult r = runIn(tree);
    EXPECT_EQ(r.status, 1) << r.transcript();
    EXPECT_TRUE(r.hasErrorLine("File: CONFDESC.DAT not in WC HOME directory, nothing done."))
        << r.transcript();
}

// The tree is built by hand because no MAKEWILD.DAT may exist in it, and WCHOME points to a folder
// that is not there either. A file that cannot be found ends with status 3; one that is found but
// unusable ends with 2, as the next test shows.
TEST(Startup, MakewildFoundNowhereEndsWithTheFileErrorReport) {
    BbsTree tree;
    tree.write("WC/KESTRAL.CFG", "BBSNAME=Test\r\n");
    RunResult r = runIn(tree, "WC", {"WCHOME=C:\\NOWHERE"});
    EXPECT_EQ(r.status, 3) << r.transcript();
    // The plain sentence must come before the error code. As with the start-up lines, the first
    // index is checked for >= 0 so that a missing line cannot pass as an earlier one.
    int located = r.errorLineIndex("Unable to locate MAKEWILD.DAT in the DOS path.");
    int ecode = r.errorLineIndex("ECode error: 258, Element: 0");
    EXPECT_GE(located, 0) << r.transcript();
    EXPECT_GT(ecode, located) << r.transcript();
}

// The spec names just the field that is spoilt; the others keep their defaults, which give a file
// that the program accepts in the successful runs.
struct MakewildCase {
    std::string name;
    MakewildSpec spec;
    std::string message;
};

TEST(Startup, MakewildWithoutUsableContentEndsWithTheErrorReport) {
    const std::vector<MakewildCase> cases = {
        {"an unsupported version",
         {.layout = 3, .versionText = "2.1"},
         "Unsupported MAKEWILD version: 2.1"},
        {"no conference limit",
         {.maxConference = 0},
         "Unable to determine maximum conference number."},
        {"no file areas", {.maxFileAreas = 0}, "Unable to determine maximum file areas number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        writeMinimalBbs(tree);
        // This must follow writeMinimalBbs so that the spoilt file replaces the good one.
        tree.write("WC/MAKEWILD.DAT", makewildBytes(c.spec));
        RunResult r = runIn(tree, "WC", {"WCHOME=C:\\WC"});
        EXPECT_EQ(r.status, 2) << r.transcript();
        EXPECT_TRUE(r.hasErrorLine(c.message)) << r.transcript();
        // Nothing is drawn before MAKEWILD.DAT is read.
        EXPECT_FALSE(r.hasLine("KESTRAL version 2.59, for Wildcat 4.x & 3.x BBS network mail"))
            << r.transcript();
    }
}

TEST(Startup, AMistypedDriveMapEntryIsNamed) {
    BbsTree tree;
    writeMinimalBbs(tree);
    RunOptions options;
    // The environment is written out in full instead of being taken from the tree, so that the
    // malformed entry is the whole drive map. A proper entry has an equals sign after the letter,
    // as in C=/srv/bbs; here a colon stands in its place.
    options.env = {"KESTRAL_DRIVES=C:/srv/bbs", "TERM=dumb", "LANG=C"};
    options.cwd = tree.path("WC");
    RunResult result = runProgram(options);
    EXPECT_EQ(result.status, 1) << result.transcript();
    EXPECT_EQ(result.errorLines,
              std::vector<std::string>{"KESTRAL_DRIVES entry not understood: C:/srv/bbs"})
        << result.transcript();
}

TEST(Startup, ADriveLetterGivenTwiceIsAnEntryNotUnderstood) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    BbsTree tree;
    writeMinimalBbs(tree);
    RunOptions options;
    // Entries are separated by semicolons and letters are compared without regard to case, so the
    // third entry repeats drive C. The message quotes that entry as it was typed, with its small
    // c, and not the first one or the valid D entry.
    options.env = {"KESTRAL_DRIVES=C=" + tree.root.string() + ";D=/mnt/cd;c=/srv/other",
                   "TERM=dumb", "LANG=C"};
    options.cwd = tree.path("WC");
    RunResult result = runProgram(options);
    EXPECT_EQ(result.status, 1) << result.transcript();
    EXPECT_EQ(result.errorLines,
              std::vector<std::string>{"KESTRAL_DRIVES entry not understood: c=/srv/other"})
        << result.transcript();
}

TEST(Startup, AWorkingDirectoryUnderNoMappedDriveEndsAtOnce) {
    // Drive C is the tree's folder C; the run starts in a sibling folder that
    // holds a configuration naming files relative to it.
    BbsTree tree;
    tree.write("C/WC/MAKEWILD.DAT", makewildBytes({}));
    tree.write("C/WC/CONFDESC.DAT", testsupport::confdescBytes({"Main Board", "Sysop"}));
    // Drive C holds a complete, valid setup and WCHOME points to it, so the working directory is
    // all that can end this run.
    tree.write("C/WC/KESTRAL.CFG", "BBSNAME=Test\r\n");
    // If the run did go on, these relative names would lead it to read the log and the description
    // in ESC and to write REL.TXT there.
    tree.write("OUTSIDE/KESTRAL.CFG",
               dosLines({"BBSNAME=Test", "BULLETIN=..\\ESC\\REL.TXT", "LOGFILE=..\\ESC\\TNET.LOG",
                         "LOGTYPE=TNET", "HUBID=NET1", "NETNAME=@..\\ESC\\NET1.DSC"}));
    tree.write("ESC/TNET.LOG", dosLines({"Hub name: NET1", "TNET started 04-15-96 01:00"}));
    tree.write("ESC/NET1.DSC", dosLines({"Outside the drive"}));
    RunOptions options;
    options.env = {"KESTRAL_DRIVES=C=" + tree.path("C").string(), "WCHOME=C:\\WC", "TERM=dumb",
                   "LANG=C"};
    options.cwd = tree.path("OUTSIDE");
    RunResult result = runProgram(options);
    EXPECT_EQ(result.status, 3) << result.transcript();
    // Nothing drawn or read first.
    EXPECT_TRUE(result.lines.empty()) << result.transcript();
    // The report, then the working directory it was about, in host terms.
    EXPECT_EQ(result.errorLines,
              (std::vector<std::string>{"ECode error: 259, Element: 0",
                                        "kestral: " + tree.path("OUTSIDE").string() +
                                            ": the working directory lies under no mapped drive"}))
        << result.transcript();
    // The bulletin would be the visible trace of a write outside the mapped drive, so its absence
    // shows that the configuration in OUTSIDE was not acted on.
    EXPECT_FALSE(std::filesystem::exists(tree.path("ESC/REL.TXT")));
}

TEST(Startup, RunningOutOfMemoryEndsInTheErrorReport) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it runs the program through /bin/sh under a memory limit";
#if defined(__SANITIZE_ADDRESS__)
    // The two compilers announce the sanitizer differently: GCC defines a macro, Clang answers
    // __has_feature. That query sits in an #if of its own because a preprocessor without it could
    // not parse the call, even behind a defined() test on the same line.
    GTEST_SKIP() << "AddressSanitizer maps far more than any of these limits";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer maps far more than any of these limits";
#endif
#endif
    // Address-space limits from too small for the program to load up to
    // enough for a whole run: each run ends in the error report with error 7
    // or completes, never with an abort.
    BbsTree tree;
    std::string config = "BBSNAME=Test\r\nBULLETIN=C:\\WC\\BULL1.TXT\r\n";
    // Lines of a configuration long enough to need memory as it is read.
    for (int i = 0; i < 2000; ++i) config += "HIGHLIGHT=1-5,7,9\r\n";
    writeMinimalBbs(tree, config);
    int errorReports = 0;
    // The limit rises in steps of one megabyte, 37 runs in all, so that memory can run out at
    // different points of the run.
    for (int megabytes = 4; megabytes <= 40; ++megabytes) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        RunOptions options;
        // ulimit -v counts in kilobytes, hence the factor: 4 MB becomes 4096. The argument after
        // the script becomes $0, which passes the program's path without quoting it into the
        // script. exec replaces the shell, so the limit carries over and the status seen is the
        // program's own.
        options.args = {"-c", "ulimit -v " + std::to_string(megabytes * 1024) + " && exec \"$0\"",
                        KESTRAL_BINARY};
        options.env = tree.environment();
        options.cwd = tree.path("WC");
        RunResult result = runExecutable("/bin/sh", options);
        // Below some limit the program cannot even be loaded: nothing to judge.
        if (result.status == 127) continue;
        EXPECT_TRUE(result.status == 0 || result.status == 2) << result.transcript();
        EXPECT_EQ(result.err.find("terminate called"), std::string::npos) << result.transcript();
        if (result.status == 2) {
            // Without a terminal the error report is written to standard error.
            EXPECT_TRUE(result.hasErrorLine("++ TRACEBACK: 7")) << result.transcript();
            ++errorReports;
        }
    }
    // How much memory a run needs depends on the host, so the lack of an error report is noted but
    // does not fail the test.
    if (errorReports == 0) std::cout << "[  NOTE    ] no limit made the run run out of memory\n";
}

TEST(Startup, AReaderThatGoesAwayDoesNotStopTheBulletins) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it runs the program through /bin/sh";
    BbsTree tree;
    writeMinimalBbs(tree, "BULLETIN=C:\\WC\\BULL1.TXT\r\n");
    // head -c0 ends at once, so every screen line meets a closed pipe.
    RunOptions options;
    // The status of a pipeline is that of its last command, here head, so the program's own status
    // is saved in a file. The echo is redirected and does not touch the closed pipe. A program
    // killed by the broken pipe signal would leave 141 there (128 + 13) instead of 0.
    options.args = {"-c", "{ \"$0\"; echo $? > status; } | head -c0", KESTRAL_BINARY};
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    RunResult result = runExecutable("/bin/sh", options);
    // An assertion, not an expectation: if the shell itself failed, the files read below may not
    // exist.
    ASSERT_EQ(result.status, 0) << result.transcript();
    EXPECT_EQ(tree.read("WC/status"), "0\n");
    // The bulletin's heading shows that the work was done, which a status of 0 alone would not
    // prove.
    EXPECT_NE(tree.read("WC/BULL1.TXT").find("NETWORK ECHO MAIL TRANSFER SUMMARY"),
              std::string::npos);
}

// The example at the head of support/bbs_tree.h, as written there.
TEST(BbsTreeExample, RunsAsWritten) {
    using namespace testsupport;
    // These statements mirror the example in the header, so a change to either has to be made in
    // both.
    BbsTree tree("normal");  // a fresh host folder for drive C
    tree.write("WC/MAKEWILD.DAT", makewildBytes({}));
    tree.write("WC/CONFDESC.DAT", confdescBytes({"Main", "Sysop"}));
    tree.write("WC/KESTRAL.CFG", "BBSNAME=Test\r\n");
    RunResult r = runInWc(tree);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.hasLine("Output file is complete."));
}

}  // namespace
}  // namespace kestral
