/*
 * Exercises the two log passes in-process: each test writes mail logs into a test tree, adds the
 * hubs that name them to a run context and calls runLogPasses. The first pass looks for transfer
 * dates, the second counts messages per conference under the date columns settled by the first.
 * Results are read back from the same context: the hubs' last transfers, the dates and column
 * headings, the traffic rows and the console. A traffic table has to be in place before the passes
 * run. A log that is missing is only reported, while one that is obsolete or unreadable ends the
 * run with a RunStop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/passes/log_passes.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/console_capture.h"

namespace kestral::driver {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;

// Holds one context per test, with drive C mapped to the tree. The capture is built on
// ctx.console, so it has to stay declared after ctx: members are constructed in the order they are
// declared.
struct LogPasses : ::testing::Test {
    BbsTree tree{"logs"};
    RunContext ctx;
    testsupport::ConsoleCapture capture{ctx.console};

    void SetUp() override {
        // Drives are indexed from A, so entry 2 is drive C and C:\LOGS is the LOGS folder of the
        // tree.
        ctx.host.drives.hostRoot[2] = tree.root.string();
        tree.makeFolder("LOGS");
        // runLogPasses is called here without the rest of the run, so the table has to be made by
        // hand. It must cover each conference the logs mention; the highest is 8.
        scan::createTrafficTable(ctx.results.traffic, 20);
    }
    // Adds only the configuration entry. The test writes the log itself, or leaves it out to get
    // the "not found" line.
    void addHub(LogType type, const std::string& id, const std::string& log) {
        HubEntry hub;
        hub.logType = type;
        // The id is stored with a blank on each side, so "NET1" becomes " NET1 ", while the logs
        // carry the bare name. An empty id becomes two blanks.
        hub.hubId = " " + id + " ";
        hub.networkName = "Network " + id;
        hub.logFileName = "C:\\LOGS\\" + log;
        ctx.config.hubs.push_back(hub);
    }
    std::vector<std::string> printedLines() { return testsupport::splitLines(capture.printed()); }
};

// Four hubs share three log dates that are not in hub order, so the date columns have to be sorted
// rather than filled as the logs are met. The missing second log must not keep the third and
// fourth from being read.
TEST_F(LogPasses, HubsInOrderMissingLogSkippedInBothPasses) {
    addHub(LogType::Tnet, "NET1", "TNET.LOG");
    addHub(LogType::Wildmail, "NET2", "WILD.LOG");  // not written
    addHub(LogType::Gomail, "NET3", "GO1.LOG");
    addHub(LogType::Gomail, "NET4", "GO2.LOG");
    // The log starts at 21:00 but its import completes at 9:05pm. The later time is the one
    // expected as the transfer, turned into 21:05.
    tree.write("LOGS/TNET.LOG", dosLines({
                                    "Hub name: NET1",
                                    "TNET started 04-15-96 21:00",
                                    "IMPORT started",
                                    "   12 messages into #5",
                                    "IMPORT completed successfully",
                                    "   Import completed on 96-04-15 at  9:05pm",
                                }));
    tree.write("LOGS/GO1.LOG", dosLines({
                                   "GOMail 1.1 92-06-01",
                                   "Started 04/16/96 at 06:00",
                                   "From - NET3 (1:2/3)",
                                   "CONF 6: GENERAL   Toss : 4",
                                   "Creating packets",
                                   "Scanned 2 areas",
                                   "CONF 3: GENERAL   Fwrd : 2",
                                   "Finished",
                               }));
    // DOS names match host files in any case.
    tree.write("LOGS/go2.log", dosLines({
                                   "Started 04/14/96 at 23:10",
                                   "From - NET4 (1:2/4)",
                                   "CONF 7: CHAT      Toss : 1",
                                   "Creating packets",
                                   "Scanned 2 areas",
                                   "CONF 8: CHAT      Fwrd : 9",
                                   "Finished",
                               }));

    runLogPasses(ctx);

    // The missing log is named once under each phase text, since both passes try to open it.
    EXPECT_EQ(printedLines(), (std::vector<std::string>{
                                  "Scanning logs for transfer dates",
                                  "C:\\LOGS\\WILD.LOG not found - skipping.",
                                  "Reading logs for message traffic",
                                  "C:\\LOGS\\WILD.LOG not found - skipping.",
                              }));
    // A transfer is kept as year, month and day followed by the time: 96-04-15 at 9:05pm gives
    // "96041521:05".
    EXPECT_EQ(ctx.config.hubs[0].lastTransfer, "96041521:05");
    EXPECT_EQ(ctx.config.hubs[1].lastTransfer, "");
    EXPECT_EQ(ctx.config.hubs[2].lastTransfer, "96041606:00");
    EXPECT_EQ(ctx.config.hubs[3].lastTransfer, "96041423:10");
    // Dates are numbers of the form yymmdd, newest first, with 0 for a column that has no date.
    // The third hub's 960416 therefore comes before the first hub's 960415.
    EXPECT_EQ(ctx.results.latestDates, (std::array<std::int32_t, 4>{960416, 960415, 960414, 0}));
    EXPECT_EQ(ctx.results.columnDate,
              (std::array<std::string, 4>{"04-16-96", "04-15-96", "04-14-96", " - - - -"}));
    // The second index is the date column. The TNET import of 04-15 falls in column 1, the first
    // GOMail log of 04-16 in column 0 and the second, of 04-14, in column 2.
    const auto& rows = ctx.results.traffic.rows;
    EXPECT_EQ(rows[5][1].in, 12);
    EXPECT_EQ(rows[6][0].in, 4);
    EXPECT_EQ(rows[7][2].in, 1);
    // Sent mail is read from the first GOMail log of the pass only.
    EXPECT_EQ(rows[3][0].out, 2);
    // The second GOMail log does forward 9 messages in conference 8, yet they are not counted.
    EXPECT_EQ(rows[8][2].out, 0);
    // The flag drops once a log of that type has been read. It stays true for a type whose log was
    // missing and for one that no hub uses.
    EXPECT_FALSE(ctx.results.firstLog.gomail);
    EXPECT_TRUE(ctx.results.firstLog.wildmail);  // its only log was missing
    EXPECT_TRUE(ctx.results.firstLog.platinum);
}

// With a single hub the phase texts say "log" instead of "logs". As no log is found, the four
// columns keep their dashes.
TEST_F(LogPasses, OneHubOrNoneSaysLog) {
    addHub(LogType::Tnet, "NET1", "NONE.LOG");
    runLogPasses(ctx);
    EXPECT_EQ(printedLines(), (std::vector<std::string>{
                                  "Scanning log for transfer dates",
                                  "C:\\LOGS\\NONE.LOG not found - skipping.",
                                  "Reading log for message traffic",
                                  "C:\\LOGS\\NONE.LOG not found - skipping.",
                              }));
    EXPECT_EQ(ctx.results.columnDate,
              (std::array<std::string, 4>{" - - - -", " - - - -", " - - - -", " - - - -"}));
}

// Year 05 is taken as 2005, so 04/15/05 must come before 12/31/99 although 50415 is the smaller
// number. The third line has month 13 and must not take a column.
TEST_F(LogPasses, YearsFromTwoThousandAreNewerAndDated) {
    addHub(LogType::Wcgate, "", "WCGATE.LOG");
    tree.write("LOGS/WCGATE.LOG", dosLines({
                                      "wcGATE v4.0 (Import) 12/31/99 23:00",
                                      "wcGATE v4.0 (Import) 04/15/05 07:00",
                                      "wcGATE v4.0 (Import) 13/15/05 07:00",
                                  }));
    runLogPasses(ctx);
    // 050415 as a number loses its leading zero, but the heading still shows the year with two
    // digits.
    EXPECT_EQ(ctx.results.latestDates, (std::array<std::int32_t, 4>{50415, 991231, 0, 0}));
    EXPECT_EQ(ctx.results.columnDate,
              (std::array<std::string, 4>{"04-15-05", "12-31-99", " - - - -", " - - - -"}));
}

TEST_F(LogPasses, ObsoleteLogStopsTheRun) {
    struct Case {
        LogType type;
        std::vector<std::string> log;
        const char* message;
    } cases[] = {
        {LogType::Wildmail,
         {" Start Time: 21:05     04/15/1996", "   Version  4.00", " Stop Time"},
         "OBSOLETE WILDMail version, not supported."},
        {LogType::Gomail,
         {"GOMail 1.0 91-12-01", "Started 04/15/96"},
         "OBSOLETE GOMail version, not supported."},
    };
    // Each case gets a context of its own, so nothing left by the run that was stopped reaches the
    // next one. The log file is written over under the same name.
    for (const auto& c : cases) {
        RunContext run;
        run.host.drives = ctx.host.drives;
        // Copying the console keeps the output going to the fixture's capture.
        run.console = ctx.console;
        scan::createTrafficTable(run.results.traffic, 20);
        tree.write("LOGS/OLD.LOG", dosLines(c.log));
        HubEntry hub;
        hub.logType = c.type;
        hub.hubId = " NET1 ";
        hub.logFileName = "C:\\LOGS\\OLD.LOG";
        run.config.hubs = {hub};
        try {
            runLogPasses(run);
            // Reached only when no RunStop was thrown; without it a run that accepts the old log
            // would pass the test.
            ADD_FAILURE() << c.message << ": the run went on";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, StopKind::ErrorReport);
            EXPECT_EQ(stop.message, c.message);
        }
    }
}

// The colours the driver asked for when it last wrote the row, before the
// screen's own colour mapping.
kestral::testsupport::CellColours askedColours(const RunContext& run, int row) {
    // The row number is used as the index without subtracting one, and at() throws if the row is
    // out of range.
    const auto& line = run.console.plainLines.at(static_cast<std::size_t>(row));
    return {line.requestedFg, line.requestedBg};
}

// The phase texts stand on rows 9 and 11, in the active colours while their
// pass runs and in the done colours after it; missing logs are named on row
// 10, which each pass clears first, so a shorter name leaves nothing of a
// longer one behind.
TEST_F(LogPasses, StatusRowsAndColours) {
    // The longer name has to come first: the short text checked below would then show any
    // characters left over from it.
    addHub(LogType::Tnet, "NET1", "A-MUCH-LONGER-NAME.LOG");
    addHub(LogType::Tnet, "NET2", "S.LOG");
    const std::string shortText = "C:\\LOGS\\S.LOG not found - skipping.";

    // A third log that cannot be read stops the run inside the first pass.
    {
        RunContext first;
        first.host.drives = ctx.host.drives;
        first.console = ctx.console;
        first.config.hubs = ctx.config.hubs;
        // A folder under the log's name makes a log that exists but cannot be opened, so the run
        // stops instead of skipping it. It is the third hub, after both missing logs have been
        // named.
        HubEntry unreadable = ctx.config.hubs[0];
        unreadable.logFileName = "C:\\LOGS\\DIR.LOG";
        first.config.hubs.push_back(unreadable);
        tree.makeFolder("LOGS/DIR.LOG");
        scan::createTrafficTable(first.results.traffic, 20);
        EXPECT_THROW(runLogPasses(first), RunStop);
        EXPECT_EQ(kestral::testsupport::shownOn(first.console, 9),
                  "Scanning logs for transfer dates");
        // The pass was cut short, so its text still has the active colours, 15 on 0, and the
        // second pass has not written row 11.
        EXPECT_EQ(askedColours(first, 9), (kestral::testsupport::CellColours{15, 0}));
        EXPECT_EQ(kestral::testsupport::shownOn(first.console, 10), shortText);
        EXPECT_EQ(kestral::testsupport::shownOn(first.console, 11), "");
    }

    // The unreadable hub was added to the other context only, so this run has the two missing logs
    // and reaches its end.
    runLogPasses(ctx);
    EXPECT_EQ(kestral::testsupport::shownOn(ctx.console, 9), "Scanning logs for transfer dates");
    EXPECT_EQ(askedColours(ctx, 9), (kestral::testsupport::CellColours{11, 0}));
    EXPECT_EQ(kestral::testsupport::shownOn(ctx.console, 11), "Reading logs for message traffic");
    EXPECT_EQ(askedColours(ctx, 11), (kestral::testsupport::CellColours{11, 0}));
    EXPECT_EQ(kestral::testsupport::shownOn(ctx.console, 10), shortText);
    EXPECT_EQ(askedColours(ctx, 10), (kestral::testsupport::CellColours{15, 0}));
}

// A log that is there but cannot be read as a file ends the run.
TEST_F(LogPasses, ALogThatCannotBeReadEndsTheRun) {
    addHub(LogType::Tnet, "NET1", "TNET.LOG");
    // The folder takes the log's place, so the name is found and the failure comes from opening
    // it, not from a missing file.
    tree.makeFolder("LOGS/TNET.LOG");
    try {
        runLogPasses(ctx);
        ADD_FAILURE() << "the run went on";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::ErrorReport);
        EXPECT_EQ(stop.errorNumber, ErrorNumber::PathFileAccessError);
    }
}

}  // namespace
}  // namespace kestral::driver
