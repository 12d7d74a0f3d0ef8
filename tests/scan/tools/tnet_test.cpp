/*
 * Checks the TNET scans with small logs built from two helpers, one for traffic runs and one for
 * transfer runs. A Hub name line says whose run follows. For traffic the start line then supplies
 * the date that picks a column, and import or export lines add to a conference. For transfers the
 * line after a completed import supplies date and clock instead. Date and time texts stay in the
 * world from one log to the next, so the last test depends on the order of its two scans.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Builds one complete import run around the given count lines. The date is month and day, such as
// "04-15"; the year 96 and a clock are added here, so the year cannot be varied through this
// helper. The hub line comes first because a run belongs to the hub named before it.
std::vector<std::string> importRun(const std::string& date, std::vector<std::string> counts,
                                   const std::string& hub = "NET1") {
    std::vector<std::string> lines = {"Hub name: " + hub, "TNET started " + date + "-96 21:00",
                                      "IMPORT started"};
    lines.insert(lines.end(), counts.begin(), counts.end());
    lines.push_back("IMPORT completed successfully");
    return lines;
}

TEST(TnetTraffic, ImportAndExportSectionsOfTheHubsDatedRuns) {
    // A letter after # is a conference from A as 0, so C is 2 and T is 19. A lower-case letter or
    // a colon gives 0, which is why the 2 for #c and the 4 for #:x add up to 6 in conference 0.
    // Conferences 21 and 25 lie outside the table and add nothing. A count is read from the start
    // of the line with its blanks dropped: " 1 2 msgs" is 12. A field that is blank or empty ends
    // the section, so valid lines after it are lost.
    const std::vector<TrafficCase> cases = {
        {"import run in column 1",
         importRun("04-15", {"   12 messages into #5 General", "    3 messages into #C",
                             "    2 messages into #c", "    4 messages into #:x"}),
         {{0, 1, 6, 0}, {2, 1, 3, 0}, {5, 1, 12, 0}}},
        {"export run in column 2",
         {"Hub name: NET1", "TNET started 04-14-96 06:00", "EXPORT started",
          "    7 messages from #5", "   10 messages from #A", "EXPORT completed"},
         {{0, 2, 0, 10}, {5, 2, 0, 7}}},
        {"letters stand for 0 to 25",
         importRun("04-15", {"1 into #B", "1 into #T"}),
         {{1, 1, 1, 0}, {19, 1, 1, 0}}},
        {"run of another date", importRun("04-13", {"   12 messages into #5"}), {}},
        {"run of another hub", importRun("04-15", {"   12 messages into #5"}, "NET2"), {}},
        {"start line must begin the line",
         {"Hub name: NET1", " TNET started 04-15-96", "IMPORT started", "5 into #5"},
         {}},
        {"start line is case-sensitive",
         {"Hub name: NET1", "TNET Started 04-15-96", "IMPORT started", "5 into #5"},
         {}},
        {"near misses of the into marker",
         importRun("04-15", {"5 Into #5", "5 into#5", "5 INTO #5", "5 in to #5"}),
         {}},
        {"blank field ends the section",
         importRun("04-15", {"4 into #5", "4 into # 9", "5 into #5"}),
         {{5, 1, 4, 0}}},
        {"empty field ends the section", importRun("04-15", {"4 into #", "5 into #5"}), {}},
        {"nothing after the marker ends the section",
         importRun("04-15", {"4 into ", "5 into #5"}),
         {}},
        {"TNET Version ends the section",
         importRun("04-15", {"4 into #5", "TNET Version 1.0", "5 into #5"}),
         {{5, 1, 4, 0}}},
        // The export test is made on the line after the start line and on the
        // line that ended the import section only.
        {"export after a completed import is not read",
         {"Hub name: NET1", "TNET started 04-15-96", "IMPORT started", "12 into #5",
          "IMPORT completed", "EXPORT started", "7 from #5", "EXPORT completed"},
         {{5, 1, 12, 0}}},
        {"export directly after an import section",
         {"Hub name: NET1", "TNET started 04-15-96", "IMPORT started", "12 into #5",
          "EXPORT started into   .", "7 from #6", "EXPORT completed"},
         {{5, 1, 12, 0}, {6, 1, 0, 7}}},
        {"section lines are not hub lines",
         importRun("04-15", {"Hub name: NET2", "3 into #4"}),
         {{4, 1, 3, 0}}},
        {"conference outside the table", importRun("04-15", {"9 into #Z", "8 into #21"}), {}},
        {"count read from the line's start",
         importRun("04-15", {" 1 2 msgs into #3"}),
         {{3, 1, 12, 0}}},
        {"two runs, two columns",
         joined({importRun("04-15", {"2 into #1"}), importRun("04-14", {"3 into #1"})}),
         {{1, 1, 2, 0}, {1, 2, 3, 0}}},
        {"log ends in a section",
         {"Hub name: NET1", "TNET started 04-15", "IMPORT started", "2 into #1"},
         {{1, 1, 2, 0}}},
    };
    // In the case of an export directly after an import, the EXPORT line also contains the into
    // marker, with blanks where the conference should be. That ends the import section, and the
    // same line is then tested as the start of an export, so the 7 for conference 6 is counted.
    expectTraffic(LogType::Tnet, cases);
}

TEST(TnetTraffic, CurrentConferenceAndExcludeSet) {
    ScanWorld ctx = oneHubWorld(LogType::Tnet);
    // An excluded conference adds neither to the table nor to the daily total: of 12, 3 and 9
    // messages just the 3 of conference 6 remain, as 5 is excluded and 25 is outside the table.
    insert(ctx.config.exclude, 5);
    runScan(ctx, Pass::Traffic, importRun("04-15", {"12 into #5", "3 into #6", "9 into #25"}));
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{{6, 1, 3, 0}}));
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 3);
    // The last conference read stands, also one outside the table.
    EXPECT_EQ(ctx.results.currentConference, 25);
    // The column chosen by the start line also stays in the results once the run has been read.
    EXPECT_EQ(ctx.results.column, 1);
}

TEST(TnetTraffic, UndatedColumnsMatchNothing) {
    // Three of the four columns have no date. The start line below carries "0" as its date, so a
    // scan that compared it with an undated column as plain values would count the 2 messages.
    ScanWorld ctx = oneHubWorld(LogType::Tnet, {960415, 0, 0, 0});
    runScan(ctx, Pass::Traffic,
            {"Hub name: NET1", "TNET started 0", "IMPORT started", "2 into #1", "IMPORT done"});
    EXPECT_TRUE(nonZeroCells(ctx).empty());
}

// ---- TNET -----------------------------------------------------------------

std::vector<std::string> tnetRun(const std::string& hub, const std::string& completion) {
    // The start line has no date because the transfer scan takes date and clock from the
    // completion line. That line must directly follow the import line, whatever it holds.
    return {"Hub name: " + hub, "TNET started", "IMPORT completed successfully", completion};
}

TEST(TnetTransferDates, CompletionLinesOfTheHubsImports) {
    // The completion line gives the date as year, month and day and a twelve-hour clock, which is
    // turned into 24 hours: 9:05pm becomes 21:05, 12:05am becomes 00:05 and 12:05pm stays 12:05.
    // The hub name is compared as a whole after trimming and upper-casing, so "  net1   " matches
    // NET1 but NET10 does not. In the case with a missing date, 96-04-15 is kept from the run
    // before and joined with the new clock, 23:00, and the date is filed once although two
    // transfers used it.
    expectTransfers(
        LogType::Tnet,
        {
            {"one transfer, pm clock",
             tnetRun("NET1", "  Import completed on 96-04-15 at  9:05pm"),
             "96041521:05",
             {960415}},
            {"hub name upper-cased and trimmed",
             tnetRun("  net1   ", "  Import completed on 96-04-15 at 10:30am"),
             "96041510:30",
             {960415}},
            {"another hub's run",
             tnetRun("NET2", "  Import completed on 96-04-15 at 10:30am"),
             "",
             {}},
            {"hub id is a whole name",
             tnetRun("NET10", "  completed on 96-04-15 at 10:30am"),
             "",
             {}},
            {"no Hub name line yet",
             {"TNET started", "IMPORT completed successfully", "  completed on 96-04-15 at 1:00am"},
             "",
             {}},
            {"lower-case hub line is no hub line",
             {"hub name: NET1", "IMPORT completed successfully",
              "  completed on 96-04-15 at 1:00am"},
             "",
             {}},
            {"case of the import line matters",
             {"Hub name: NET1", "IMPORT Completed successfully",
              "  completed on 96-04-15 at 1:00am"},
             "",
             {}},
            {"noon and midnight",
             tnetRun("NET1", "  completed on 96-04-15 at 12:05am"),
             "96041500:05",
             {960415}},
            {"noon pm stays",
             tnetRun("NET1", "  completed on 96-04-15 at 12:05pm"),
             "96041512:05",
             {960415}},
            // The completion line is taken whatever it holds and is not looked
            // at again, so the import line standing in its place starts nothing.
            {"completion line without ted on",
             {"Hub name: NET1", "IMPORT completed successfully", "IMPORT completed successfully",
              "  completed on 96-04-15 at 1:00am"},
             "",
             {}},
            {"later transfer wins, both dates filed",
             joined({tnetRun("NET1", "  completed on 96-04-16 at 1:00am"),
                     tnetRun("NET1", "  completed on 96-04-14 at 2:00am")}),
             "96041402:00",
             {960416, 960414}},
            // A line without a date keeps the last date text read.
            {"date text kept from the line before",
             joined({tnetRun("NET1", "  completed on 96-04-15 at 1:00am"),
                     tnetRun("NET1", "--completed on  at 11:00pm")}),
             "96041523:00",
             {960415}},
            {"run of another hub between",
             joined({tnetRun("NET1", "  completed on 96-04-15 at 1:00am"),
                     tnetRun("NET2", "  completed on 96-04-18 at 3:00am")}),
             "96041501:00",
             {960415}},
            {"log ends after the import line",
             {"Hub name: NET1", "IMPORT completed successfully"},
             "",
             {}},
        });
}

TEST(TnetTransferDates, DateAndTimeTextsCarryIntoTheNextHubsLog) {
    ScanWorld ctx = scanContext();
    // This reference is taken before the second hub is added and is not read afterwards; the
    // checks below reach the first hub by its index.
    HubEntry& first = addHub(ctx, LogType::Tnet, "NET1");
    runScan(ctx, Pass::TransferDates, tnetRun("NET1", "  completed on 96-04-15 at  9:05pm"));
    HubEntry& second = addHub(ctx, LogType::Tnet, "NET2");
    // The completion line has neither date nor clock, so both texts are those left by the log of
    // NET1. A fresh world for the second scan would have nothing to carry over.
    runScan(ctx, Pass::TransferDates, tnetRun("NET2", "  completed on"));
    EXPECT_EQ(ctx.config.hubs[0].lastTransfer, "96041521:05");
    // The second hub is given the transfer of the first, down to the minute. A change that clears
    // the two texts between logs would alter this result.
    EXPECT_EQ(second.lastTransfer, "96041521:05");
    (void)first;
}

}  // namespace
}  // namespace kestral::scan
