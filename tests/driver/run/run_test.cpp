// The start of a run in-process: the state the driver sets up and what the
// progress screen shows, read back from the screen model.
#include "driver/run/run.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/run_end.h"
#include "platform/dos/binary_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/host_state.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/console_capture.h"
#include "support/host_environment.h"
#include "support/host_kind.h"

namespace kestral::driver {
namespace {

using kestral::testsupport::CellColours;
using kestral::testsupport::coloursAt;
using kestral::testsupport::ConsoleCapture;
using kestral::testsupport::shownOn;
using testsupport::BbsTree;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;

// The surroundings of one run: the folder below the tree's root it starts in, the WCHOME and PATH
// variables and the command tail. The defaults start it in WC with no tail and no value for either
// variable.
struct RunSetting {
    std::string cwd = "WC";
    std::optional<std::string> wchome;
    std::optional<std::string> path;
    std::string commandTail;
};

// Runs runKestral on the tree; nullopt when it came to its normal end.
std::optional<RunStop> runOn(const BbsTree& tree, RunContext& ctx, const RunSetting& setting) {
    // These guards need names: an unnamed one would be destroyed at the end of its own line,
    // before runKestral reads the environment. They last until the function returns, by either way
    // out.
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    ScopedEnv home("WCHOME", setting.wchome);
    ScopedEnv search("PATH", setting.path);
    ScopedCwd here(tree.path(setting.cwd));
    ctx.commandTail = setting.commandTail;
    try {
        runKestral(ctx);
        return std::nullopt;
    } catch (const RunStop& stop) {
        // The stop is handed back as a value, so a test can still pass it to reportStoppedRun
        // after the environment guards are gone.
        return stop;
    }
}

// Column where showStatus starts a text on a row.
int statusColumn(std::string_view text) {
    // Half the length is rounded down. "Reading configuration file" has 26 characters and starts
    // at 40 - 13 = 27; "Output file is complete." has 24 and starts at 28.
    return 40 - static_cast<int>(text.size() / 2);
}

// The context goes in empty: unlike the tests of single phases, this one leaves the traffic table,
// the file names and the configuration for runKestral to fill.
TEST(RunKestral, SetsUpTheRunFromMakewildAndTheConfiguration) {
    BbsTree tree;
    testsupport::writeMinimalBbs(tree);
    RunContext ctx;
    ConsoleCapture capture(ctx.console, 25, kestral::testsupport::kColour);
    auto stop = runOn(tree, ctx, {});
    ASSERT_FALSE(stop) << capture.printed();

    EXPECT_EQ(ctx.results.traffic.maxConference, 100);
    EXPECT_EQ(ctx.results.traffic.rows.size(), 101u);  // conferences 0 to 100
    EXPECT_EQ(ctx.configFileName, "C:\\WC\\KESTRAL.CFG");
    EXPECT_EQ(ctx.confdescFileName, "C:\\WC\\CONFDESC.DAT");
    EXPECT_EQ(ctx.config.bbsName, "Test");

    EXPECT_EQ(shownOn(ctx.console, 2),
              "KESTRAL version 2.59, for Wildcat 4.x & 3.x BBS network mail");
    // Rows 3 and 4 are only checked for holding some text, so their wording can change without
    // touching this test.
    EXPECT_NE(shownOn(ctx.console, 3), "");
    EXPECT_NE(shownOn(ctx.console, 4), "");
    // Kept in a variable because the column where the text starts is worked out from its length.
    const std::string reading = "Reading configuration file";
    EXPECT_EQ(shownOn(ctx.console, 7), reading);
    // Redrawn in the done colours: 11 on 0, light cyan on blue on a colour screen.
    EXPECT_EQ(coloursAt(ctx.console, 7, statusColumn(reading)), (CellColours{11, 1}));
    const std::string complete = "Output file is complete.";
    EXPECT_EQ(shownOn(ctx.console, 15), complete);  // two rows below the output row 13
    EXPECT_EQ(coloursAt(ctx.console, 15, statusColumn(complete)), (CellColours{14, 1}));
}

// The two texts take different paths to the screen. The status text asks for 11 on 0, which a
// monochrome screen turns into 15 on 0, while the completion message stays 14 on 1.
TEST(RunKestral, TheCompletionMessageIsYellowOnBlueEvenOnAMonochromeScreen) {
    BbsTree tree;
    testsupport::writeMinimalBbs(tree);
    RunContext ctx;
    ConsoleCapture capture(ctx.console, 25, kestral::testsupport::kMonochrome);
    ASSERT_FALSE(runOn(tree, ctx, {})) << capture.printed();
    EXPECT_EQ(coloursAt(ctx.console, 7, statusColumn("Reading configuration file")),
              (CellColours{15, 0}));
    EXPECT_EQ(coloursAt(ctx.console, 15, statusColumn("Output file is complete.")),
              (CellColours{14, 1}));
}

// One way of finding the configuration: cfgAt is where the file is written in the tree, and
// configFileName is the full DOS name the run must report for it.
struct LocateCase {
    std::string name;
    std::string cfgAt;
    RunSetting setting;
    std::string configFileName;
};

TEST(RunKestral, NamesTheConfigurationFileByWhereItWasFound) {
    // The PATH cases start in WORK, which has neither MAKEWILD.DAT nor a configuration, so WCHOME
    // has to lead to the first and PATH to the second. C:\DOS is an empty folder that the search
    // must pass over. The expected names are in upper case with single backslashes, however the
    // entry was written.
    const std::vector<LocateCase> cases = {
        {"the current directory", "WC/KESTRAL.CFG", {}, "C:\\WC\\KESTRAL.CFG"},
        {"a PATH entry, upper-cased",
         "CFG/KESTRAL.CFG",
         {.cwd = "WORK", .wchome = "C:\\WC", .path = "C:\\DOS;c:\\cfg", .commandTail = ""},
         "C:\\CFG\\KESTRAL.CFG"},
        {"a PATH entry ending in a backslash",
         "CFG/KESTRAL.CFG",
         {.cwd = "WORK", .wchome = "C:\\WC", .path = "C:\\CFG\\", .commandTail = ""},
         "C:\\CFG\\KESTRAL.CFG"},
        {"a PATH entry written with forward slashes",
         "CFG/KESTRAL.CFG",
         {.cwd = "WORK", .wchome = "C:\\WC", .path = "C:/DOS;c:/cfg", .commandTail = ""},
         "C:\\CFG\\KESTRAL.CFG"},
        {"a PATH entry that is a bare drive",
         "KESTRAL.CFG",
         {.cwd = "WORK", .wchome = "C:\\WC", .path = "C:\\DOS;c:", .commandTail = ""},
         "C:\\KESTRAL.CFG"},
        {"a name with its own path",
         "CFG/MY.CFG",
         {.cwd = "WC", .wchome = {}, .path = {}, .commandTail = " c:\\cfg\\my.cfg "},
         "C:\\CFG\\MY.CFG"},
        {"a bare name in the current directory",
         "WC/MY.CFG",
         {.cwd = "WC", .wchome = {}, .path = {}, .commandTail = "my.cfg"},
         "C:\\WC\\MY.CFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case leaves just one configuration file to find, so a file from an
        // earlier case cannot answer for this one.
        BbsTree tree;
        tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes({}));
        tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes({"Main"}));
        tree.makeFolder("WORK");
        tree.makeFolder("DOS");
        tree.write(c.cfgAt, "BBSNAME=Test\r\n");
        RunContext ctx;
        ConsoleCapture capture(ctx.console);
        auto stop = runOn(tree, ctx, c.setting);
        ASSERT_FALSE(stop) << capture.printed();
        EXPECT_EQ(ctx.configFileName, c.configFileName);
    }
}

// A configuration can also be named by its path on the host, which must come back as a DOS name on
// the mapped drive. A path to no file and a file outside the drives both end in the "not in path"
// stop.
TEST(RunKestral, TakesAConfigurationNamedByItsHostPathThroughTheDriveMap) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    // A second tree that no drive maps. Its file does exist, so the last case fails for lack of a
    // drive and not for lack of a file.
    BbsTree outside("outside");
    outside.write("kestral.cfg", "BBSNAME=Test\r\n");
    struct HostNameCase {
        std::string name;
        std::string relative;  // below drive C; empty: the file outside the drives
        std::optional<std::string> configFileName;  // nullopt: "not in path"
    };
    const std::vector<HostNameCase> cases = {
        {"a host path in the host's own case", "cfg/my.cfg", "C:\\CFG\\MY.CFG"},
        {"a host path through ..", "work/../cfg/my.cfg", "C:\\CFG\\MY.CFG"},
        {"a host path to no file", "cfg/none.cfg", std::nullopt},
        {"a host file under no mapped drive", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes({}));
        tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes({"Main"}));
        tree.makeFolder("work");
        tree.write("cfg/my.cfg", "BBSNAME=Test\r\n");
        // The tree's root is drive C, so root + "/cfg/my.cfg" has to become C:\CFG\MY.CFG. An
        // empty relative path picks the file outside.
        std::string hostName = c.relative.empty() ? outside.path("kestral.cfg").string()
                                                  : tree.root.string() + "/" + c.relative;
        RunContext ctx;
        ConsoleCapture capture(ctx.console);
        // The blank added after the host name must not count as part of the file name.
        auto stop = runOn(tree, ctx,
                          {.cwd = "WC", .wchome = {}, .path = {}, .commandTail = hostName + " "});
        if (c.configFileName) {
            ASSERT_FALSE(stop) << capture.printed();
            EXPECT_EQ(ctx.configFileName, *c.configFileName);
        } else {
            ASSERT_TRUE(stop);
            // The report has to come before the screen check, as it is what puts the message on
            // row 12.
            EXPECT_EQ(reportStoppedRun(ctx, *stop), ExitStatus::FatalConfiguration);
            EXPECT_EQ(shownOn(ctx.console, 12),
                      "Configuration file: KESTRAL.CFG not in path.  See documentation.");
        }
    }
}

// The two hub ids differ only in case, net1 and NET1, and still count as duplicates. The message
// gives the id in upper case.
TEST(RunKestral, AFatalConfigurationMessageReplacesTheStatusRows) {
    BbsTree tree;
    testsupport::writeMinimalBbs(
        tree, testsupport::dosLines({"LOGFILE=A", "LOGTYPE=GOMAIL", "HUBID=net1", "NETNAME=One",
                                     "LOGFILE=B", "LOGTYPE=GOMAIL", "HUBID=NET1", "NETNAME=Two"}));
    RunContext ctx;
    ConsoleCapture capture(ctx.console);
    auto stop = runOn(tree, ctx, {});
    ASSERT_TRUE(stop);
    EXPECT_EQ(reportStoppedRun(ctx, *stop), ExitStatus::FatalConfiguration);
    EXPECT_EQ(shownOn(ctx.console, 12), "Duplicate HUB name found in the configuration:  NET1");
    // Row 7 held "Reading configuration file" until the stop was reported.
    EXPECT_EQ(shownOn(ctx.console, 7), "");  // rows 6 to 23 were cleared first
}

TEST(RunKestral, ACurrentDirectoryOutsideTheDrivesEndsWithTheFileErrorReport) {
    // MAKEWILD.DAT through WCHOME; KESTRAL.CFG in a working directory that no
    // drive maps, so the current directory cannot be given in DOS form.
    BbsTree tree;
    // Drive C is mapped to the BBS folder and not to the root of the tree, which leaves OUTSIDE
    // beside it with no DOS name.
    tree.write("BBS/WC/MAKEWILD.DAT", testsupport::makewildBytes({}));
    tree.write("BBS/WC/CONFDESC.DAT", testsupport::confdescBytes({"Main"}));
    tree.write("OUTSIDE/KESTRAL.CFG", "BBSNAME=Test\r\n");
    RunContext ctx;
    ConsoleCapture capture(ctx.console);
    // The environment is set here and not through runOn, because runOn takes its drive map from
    // the tree.
    ScopedEnv drives("KESTRAL_DRIVES", "C=" + tree.path("BBS").string());
    ScopedEnv home("WCHOME", "C:\\WC");
    ScopedEnv search("PATH", std::nullopt);
    ScopedCwd here(tree.path("OUTSIDE"));
    try {
        runKestral(ctx);
        ADD_FAILURE() << "the run went on: " << capture.printed();
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::FileErrorReport);
        // The platform's code for the failure stays in the host state, where the file error report
        // can read it.
        EXPECT_EQ(ctx.host.ecode, platform::ECode::PathNotFound);
    }
}

// A stopped run closes CONFDESC.DAT before the report, which still shows the
// ECode of the failure.
TEST(ReportStoppedRun, OpenConferenceFileIsClosedAndECodeKept) {
    RunContext ctx;
    ConsoleCapture capture(ctx.console);
    // Drive C is the folder of a conference file made for the test.
    BbsTree tree("ecode");
    // An empty file will do, as the test opens it and never reads a conference from it.
    tree.write("CONFDESC.DAT", "");
    ctx.host.drives.hostRoot[2] = tree.root.string();
    // Opened through the platform, so the handle stands for a real descriptor whose release can be
    // checked afterwards.
    platform::openFile(ctx.host, "C:\\CONFDESC.DAT", platform::Access::ReadOnly,
                       ctx.confdesc.handle);
    // Handles count from 1 and 0 means no file. The test has to end here on 0, since the next step
    // uses handle - 1 as an index.
    ASSERT_NE(ctx.confdesc.handle, 0);
    // The descriptor the platform holds for the handle, to see it released.
    const int fd =
        static_cast<int>(ctx.host.openFiles.at(static_cast<std::size_t>(ctx.confdesc.handle - 1)));
    // Marks the conference file as open by hand, since no run has opened it.
    ctx.confdesc.opened = true;
    // Set after the file was opened, so the opening cannot change it. If closing the file during
    // the report altered the code, the last two checks would show it.
    ctx.host.ecode = platform::ECode::FileNotFound;
    // The stop is of kind ErrorReport, yet its error number, FileNotFound, leads to the exit
    // status of a file error.
    EXPECT_EQ(reportStoppedRun(ctx, RunStop{StopKind::ErrorReport, ErrorNumber::FileNotFound, {}}),
              ExitStatus::FileErrorReport);
    EXPECT_EQ(ctx.confdesc.handle, 0);
    EXPECT_FALSE(ctx.confdesc.opened);
#ifndef KESTRAL_TESTS_ON_WINDOWS
    // fcntl gives -1 for a descriptor that is no longer open. This shows that the file itself was
    // closed and not just that the handle was set to 0.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
#else
    (void)fd;  // a closed Windows handle cannot be told from a reused one
#endif
    EXPECT_EQ(ctx.host.ecode, platform::ECode::FileNotFound);
    // 258 is how the report prints the FileNotFound code set above.
    EXPECT_EQ(shownOn(ctx.console, 22), "ECode error: 258, Element: 0");
}

}  // namespace
}  // namespace kestral::driver
