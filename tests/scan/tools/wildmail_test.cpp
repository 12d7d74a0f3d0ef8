/*
 * Builds WILDMail logs column by column and checks what the traffic pass counts and which
 * transfers the transfer-date pass finds. Small helpers place each field at the column where it is
 * read, so a case can shift, shorten or spoil one field and leave the rest intact. Most checks go
 * through tables of cases; the others call runScan several times on one ScanWorld, because the
 * first-log flag, the current conference and the passed version check carry over from log to log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/run_stop.h"
#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::ScanWorld;

using testsupport::addHub;
using testsupport::Cell;
using testsupport::expectTraffic;
using testsupport::expectTransfers;
using testsupport::joined;
using testsupport::nonZeroCells;
using testsupport::oneHubWorld;
using testsupport::Pass;
using testsupport::place;
using testsupport::runScan;
using testsupport::scanContext;
using testsupport::TrafficCase;

// The blank before "Start Time:" belongs to the marker; a line without it opens no run. The date
// has a four-digit year, and 04/15/1996 matches the column date 960415.
std::string start(const std::string& date) {
    return place({{1, " Start Time: "}, {14, "21:05"}, {24, date}});
}
// Ends a run and its hub section, except directly after a block of entries, where it is looked at
// only as a possible sent-mail line.
const std::string kStop = " Stop Time: 21:30";
// Opens the block of entries when it comes inside the hub's section. It differs from a sent-mail
// line in its eighth character, "#" here and ":" there.
const std::string kHeading = "#  Conf#  Name                         Msgs";

// A received-mail entry: conference field at 4, count at 45; long enough to be read.
std::string entry(const std::string& conference, const std::string& count) {
    // The text at column 52 brings the line to 56 characters, past the 53 that are still too
    // short. Cases cut it with substr to test both sides: 53 characters count nothing, 54 are
    // read.
    return place({{1, "#"}, {4, conference}, {10, "General"}, {45, count}, {52, "   ok"}});
}
// A sent-mail line: conference field at 9, count at 53.
std::string sent(const std::string& conference, const std::string& count) {
    // The marker fills columns 1 to 8, so the conference number follows the colon directly. The
    // full stop at column 60 only gives the line its length.
    return place({{1, "#  Conf:"}, {9, conference}, {17, "General"}, {53, count}, {60, "."}});
}

// Received mail counts only in blocks under a From line that names the hub, with something after
// the id. Sent lines are not tied to a hub and count anywhere between start and stop, even under
// the From line of NET2.
TEST(WildmailTraffic, ReceivedBlocksOfTheHubAndSentLinesOfTheFirstLog) {
    // Each case holds a name, the log and the expected cells of conference, column, in and out:
    // {5, 1, 12, 4} means 12 received and 4 sent for conference 5 in column 1. An empty cell list
    // means that nothing may be counted.
    const std::vector<TrafficCase> cases = {
        {"received and sent in column 1",
         {start("04/15/1996"), "   Version  4.11", "@  From: NET1 (1:2/3)", kHeading,
          entry("5", "12"), entry("12", "   3"), "", sent("5", "4"), kStop},
         {{5, 1, 12, 4}, {12, 1, 3, 0}}},
        {"run of column 2",
         {start("04/14/1996"), "@  From: NET1 x", kHeading, entry("7", "2")},
         {{7, 2, 2, 0}}},
        {"run of another date",
         {start("04/13/1996"), "@  From: NET1 x", kHeading, entry("7", "2")},
         {}},
        {"start line needs its leading blank",
         {"Start Time: 21:05     04/15/1996", "@  From: NET1 x", kHeading, entry("7", "2")},
         {}},
        {"sent lines count anywhere in the run",
         {start("04/15/1996"), sent("3", "6"), "@  From: NET2 x", sent("4", "1"), kStop,
          sent("9", "9")},
         {{3, 1, 0, 6}, {4, 1, 0, 1}}},
        {"block of another hub",
         {start("04/15/1996"), "@  From: NET2 x", kHeading, entry("5", "12"), "", "@  From: NET1 x",
          kHeading, entry("6", "1"), ""},
         {{6, 1, 1, 0}}},
        {"a From line of another hub leaves the hub section",
         {start("04/15/1996"), "@  From: NET1 x", "@  From: NET2 x", kHeading, entry("5", "12")},
         {}},
        {"hub id at the end of the From line",
         {start("04/15/1996"), "@  From: NET1", kHeading, entry("5", "12")},
         {}},
        {"short entry counts nothing but names the conference",
         {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("5", "12").substr(0, 53),
          entry(" 6", "2")},
         {{6, 1, 2, 0}}},
        // The count is read from a line of more than 53 characters only.
        {"an entry of 54 characters is read",
         {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("5", "12").substr(0, 54)},
         {{5, 1, 12, 0}}},
        {"a sent line of 54 characters is read, of 53 not",
         {start("04/15/1996"), sent("3", "6").substr(0, 54), sent("4", "7").substr(0, 53)},
         {{3, 1, 0, 6}}},
        {"entry without a number keeps the conference",
         {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("5", "1"), entry("x", "30"),
          entry("", "40")},
         {{5, 1, 1, 0}}},
        // A "#" line directly after the entries belongs to the block.
        {"sent line inside a block is an entry",
         {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("5", "1"), sent("8", "4"), ""},
         {{5, 1, 1, 0}}},
        {"dashes end the run",
         {start("04/15/1996"), "@  From: NET1 x", "----------", kHeading, entry("5", "1")},
         {}},
        {"stop line ends the run",
         {start("04/15/1996"), "@  From: NET1 x", kStop, kHeading, entry("5", "1")},
         {}},
        // The line that ends a block is only looked at as a sent-mail line, so
        // a stop line there leaves the hub section open.
        {"stop line right after a block",
         {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("5", "1"), kStop,
          start("04/13/1996"), kHeading, entry("6", "2")},
         {{5, 1, 1, 0}, {6, 1, 2, 0}}},
        {"sent line ending a block counts",
         {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("5", "1"),
          place({{1, "x"}, {9, "8"}, {30, "#  Conf:"}, {53, "4"}, {60, "."}})},
         {{5, 1, 1, 0}, {8, 1, 0, 4}}},
        {"sent line with the count further in",
         {start("04/15/1996"), place({{1, "#  Conf:"}, {9, "  8"}, {53, "  4"}, {60, "."}})},
         {{8, 1, 0, 4}}},
        {"two runs",
         joined({{start("04/15/1996"), "@  From: NET1 x", kHeading, entry("1", "1"), "", kStop},
                 {start("04/14/1996"), "@  From: NET1 x", kHeading, entry("1", "2"), "", kStop}}),
         {{1, 1, 1, 0}, {1, 2, 2, 0}}},
    };
    expectTraffic(LogType::Wildmail, cases);
}

// Hubs can share one log, which is then scanned once for each of them. Sent lines name no hub, so
// counting them in both scans would give conference 3 a total of 14 instead of 7.
TEST(WildmailTraffic, SentLinesOnlyFromTheFirstLogOfThePass) {
    const std::vector<std::string> shared = {start("04/15/1996"),
                                             "@  From: NET1 x",
                                             kHeading,
                                             entry("1", "5"),
                                             "",
                                             sent("3", "7"),
                                             "@  From: NET2 x",
                                             kHeading,
                                             entry("2", "6"),
                                             "",
                                             kStop};
    ScanWorld ctx = oneHubWorld(LogType::Wildmail, {960415, 0, 0, 0});
    // Set once, before the first scan; the test does not touch it again, yet the second scan must
    // no longer count sent lines.
    ctx.results.firstLog.wildmail = true;
    runScan(ctx, Pass::Traffic, shared);
    addHub(ctx, LogType::Wildmail, "NET2");
    runScan(ctx, Pass::Traffic, shared);
    // Conference 1 comes from the scan for NET1 and conference 2 from the scan for NET2; each scan
    // passes over the other hub's block.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{{1, 1, 5, 0}, {2, 1, 6, 0}, {3, 1, 0, 7}}));
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 11);
    EXPECT_EQ(ctx.results.dailyTotals[0].out, 7);
}

// An entry's conference number becomes current even when its count is 0, and it stays current
// across logs until another number is read.
TEST(WildmailTraffic, ConferenceCarriesIntoTheNextLog) {
    ScanWorld ctx = oneHubWorld(LogType::Wildmail, {960415, 0, 0, 0});
    runScan(ctx, Pass::Traffic,
            {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("9", "0")});
    EXPECT_EQ(ctx.results.currentConference, 9);
    // Neither "-" nor "x" is a number, so both entries leave the 9 from the first log in place.
    runScan(ctx, Pass::Traffic,
            {start("04/15/1996"), "@  From: NET1 x", kHeading, entry("-", "0"),
             place({{1, "#"}, {4, "x"}, {45, "3"}})});
    EXPECT_EQ(ctx.results.currentConference, 9);
}

// ---- WILDMail ---------------------------------------------------------------

std::string wildStart(const std::string& time, const std::string& date) {
    // Same columns as in start(), but with the time free, because here it becomes part of the
    // expected transfer text.
    return place({{1, " Start Time: "}, {14, time}, {24, date}});
}
std::string wildVersion(const std::string& number) {
    // The word ends at column 10 and the number starts at column 13, as in "   Version  4.11".
    return place({{1, "   Version"}, {13, number}});
}

// A run gives a transfer only if the hub's id appears between its start and stop lines with
// something after it. The time and date come from the start line, not from the line naming the
// hub.
TEST(WildmailTransferDates, RunsInWhichTheHubAppears) {
    // The text follows the last transfer in the log, even one with an earlier date: 04/15 and then
    // 04/14 give "96041408:00". The expected dates stand newest first whatever the log order, so
    // 04/15 followed by 04/16 is listed as 960416, 960415.
    expectTransfers(
        LogType::Wildmail,
        {
            {"one transfer",
             {wildStart("21:05", "04/15/1996"), wildVersion("4.11"), "  Calling NET1 (1:2/3)",
              " Stop Time: 21:10"},
             "96041521:05",
             {960415}},
            {"run without the hub",
             {wildStart("21:05", "04/15/1996"), wildVersion("4.11"), "  Calling NET2 (1:2/3)",
              " Stop Time: 21:10", "  Calling NET1 (1:2/3)"},
             "",
             {}},
            {"id at the end of a line is not found",
             {wildStart("21:05", "04/15/1996"), wildVersion("4.11"), "  Calling NET1"},
             "",
             {}},
            {"start line needs its leading blank",
             {wildStart("21:05", "04/15/1996"), wildVersion("4.11"), " Stop Time",
              "Start Time: 22:00     04/16/1996", "   Version  4.11", "  NET1 (1:2/3)"},
             "",
             {}},
            {"later run wins",
             {wildStart("21:05", "04/15/1996"), wildVersion("4.11"), "  NET1 (1:2/3)", " Stop Time",
              wildStart("08:00", "04/14/1996"), "  NET1 (1:2/3)", " Stop Time"},
             "96041408:00",
             {960415, 960414}},
            // A transfer closes its run: a start line before the stop line
            // begins the next run with its own date.
            {"transfer closes the run",
             {wildStart("21:05", "04/15/1996"), wildVersion("4.11"), "  NET1 (1:2/3)",
              wildStart("08:00", "04/16/1996"), "  NET1 (1:2/3)", " Stop Time"},
             "96041608:00",
             {960416, 960415}},
        });
}

// The version is taken from the line after the start line and must be greater than 4, so 4 and
// 4.00 both stop the run. A line lacking the word "Version" stops it too, even with 4.11 in the
// right column.
TEST(WildmailTransferDates, VersionMustBeAboveFourOncePerRun) {
    struct Case {
        const char* name;
        std::string versionLine;
        bool stops;
    } cases[] = {
        {"4.11 passes", wildVersion("4.11"), false},
        {"exactly 4 stops", wildVersion("4"), true},
        {"4.00 stops", wildVersion("4.00"), true},
        {"3.9 stops", wildVersion("3.9"), true},
        {"no Version word stops", place({{1, "   Release"}, {13, "4.11"}}), true},
    };
    for (const auto& c : cases) {
        // Each case needs a new context. The first case passes the check, and with that remembered
        // the later ones would never stop.
        ScanWorld ctx = scanContext();
        addHub(ctx, LogType::Wildmail, "NET1");
        std::vector<std::string> log = {wildStart("21:05", "04/15/1996"), c.versionLine,
                                        "  NET1 (1:2/3)", " Stop Time"};
        if (c.stops) {
            // If runScan returns, the failure after it is recorded; a RunStop skips that line and
            // has its kind and message checked instead.
            try {
                runScan(ctx, Pass::TransferDates, log);
                ADD_FAILURE() << c.name << ": the run went on";
            } catch (const RunStop& stop) {
                EXPECT_EQ(stop.kind, StopKind::ErrorReport) << c.name;
                EXPECT_EQ(stop.message, "OBSOLETE WILDMail version, not supported.") << c.name;
            }
        } else {
            runScan(ctx, Pass::TransferDates, log);
            EXPECT_TRUE(ctx.scanState.wildmailVersionChecked) << c.name;
            EXPECT_EQ(ctx.config.hubs[0].lastTransfer, "96041521:05") << c.name;
        }
    }

    // Once passed, a later log of an older version is not checked again.
    ScanWorld ctx = scanContext();
    addHub(ctx, LogType::Wildmail, "NET1");
    // This log never mentions NET1, so passing the check depends on the version line alone and not
    // on a transfer being found.
    runScan(ctx, Pass::TransferDates, {wildStart("21:05", "04/15/1996"), wildVersion("5")});
    HubEntry& second = addHub(ctx, LogType::Wildmail, "NET2");
    // Version 3 would stop the run in a new context; here the earlier pass with version 5 lets the
    // scan go on to the hub line.
    EXPECT_NO_THROW(runScan(ctx, Pass::TransferDates,
                            {wildStart("08:00", "04/16/1996"), wildVersion("3"), " NET2 x"}));
    // Shows that the second log was really read and not just skipped without an error.
    EXPECT_EQ(second.lastTransfer, "96041608:00");
}

}  // namespace
}  // namespace kestral::scan
