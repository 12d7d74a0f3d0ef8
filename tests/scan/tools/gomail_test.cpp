/*
 * Feeds short GOMail logs, written as lists of lines, through the traffic pass and the
 * transfer-date pass and compares what ends up in the scan world. Traffic cases expect cells of
 * conference, column, received and sent messages; transfer cases expect the last transfer as a
 * text and the dates filed. Two flags in the world outlive a single log: the first-log flag, which
 * lets sent sections count, and the version flag, which a passed banner sets. The tests of those
 * flags scan twice with one world, so the order of their calls is part of what they check.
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
using testsupport::nonZeroCells;
using testsupport::oneHubWorld;
using testsupport::Pass;
using testsupport::runScan;
using testsupport::scanContext;
using testsupport::TrafficCase;

// A received line counts inside a dated run and under the From line of this hub. A sent line needs
// the dated run and a Scanned section but no From line, so sent mail is not tied to a hub.
TEST(GomailTraffic, ReceivedSectionsOfTheHubAndSentSectionsOfTheFirstLog) {
    // In the first case 04/15/96 selects column 1. CONF 5 gets 12 from its Toss line and 4 from
    // its Fwrd line, which gives {5, 1, 12, 4}. A line with no number after CONF adds to the
    // conference read before it: 1 and then 6 make 7 for conference 2. A line without its marker
    // does not change that conference either, so after "CONF 4: 9 tossed" the next 3 still go to
    // conference 2.
    const std::vector<TrafficCase> cases = {
        {"received and sent in column 1",
         {"Started 04/15/96 at 21:05", "From - NET1 (1:2/3)", "CONF 5: GENERAL      Toss : 12",
          "CONF 7: CHAT         Toss :  3", "Creating packets", "Scanned 2 areas",
          "CONF 5: GENERAL      Fwrd : 4", "Processing Inbound", "Finished"},
         {{5, 1, 12, 4}, {7, 1, 3, 0}}},
        {"column 2",
         {"Started 04/14/96 at 06:00", "From - NET1 x", "CONF 2: A Toss : 1"},
         {{2, 2, 1, 0}}},
        {"run of another date",
         {"Started 04/13/96 at 06:00", "From - NET1 x", "CONF 2: A Toss : 1"},
         {}},
        {"start line must begin the line",
         {" Started 04/15/96", "From - NET1 x", "CONF 2: A Toss : 1"},
         {}},
        {"another hub's section",
         {"Started 04/15/96", "From - NET2 x", "CONF 2: A Toss : 1", "Creating", "From - NET1 x",
          "CONF 3: B Toss : 4"},
         {{3, 1, 4, 0}}},
        {"Creating ends the hub section",
         {"Started 04/15/96", "From - NET1 x", "CONF 2: A Toss : 1", "Creating",
          "CONF 3: B Toss : 4"},
         {{2, 1, 1, 0}}},
        {"Finished ends the run",
         {"Started 04/15/96", "From - NET1 x", "Finished", "From - NET1 x", "CONF 3: B Toss : 4"},
         {}},
        {"CONF must begin the line",
         {"Started 04/15/96", "From - NET1 x", " CONF 2: A Toss : 1", "xCONF 2: A Toss : 1"},
         {}},
        {"colon at the start keeps the conference",
         {"Started 04/15/96", "From - NET1 x", "CONF 2: A Toss : 1", "CONF :B Toss : 6"},
         {{2, 1, 7, 0}}},
        {"line ending with the marker counts 0",
         {"Started 04/15/96", "From - NET1 x", "CONF 2: A Toss :", "CONF 3: A Toss : 2"},
         {{3, 1, 2, 0}}},
        {"line without its marker counts nothing",
         {"Started 04/15/96", "From - NET1 x", "CONF 2: A Toss : 1", "CONF 4: 9 tossed",
          "CONF :B Toss : 3"},
         {{2, 1, 4, 0}}},
        {"sent marker in a received line counts nothing",
         {"Started 04/15/96", "From - NET1 x", "CONF 2: A Fwrd : 1"},
         {}},
        {"sent section ends at Creating and at Processing Inb",
         {"Started 04/15/96", "Scanned", "CONF 2: A Fwrd : 1", "Creating", "CONF 3: A Fwrd : 1",
          "Scanned", "CONF 4: A Fwrd : 2", "Processing Inbound", "CONF 5: A Fwrd : 1"},
         {{2, 1, 0, 1}, {4, 1, 0, 2}}},
        // The line that ends a sent section in the run goes on through the
        // run's tests: here it opens the hub section.
        {"sent section ended by the hub's From line",
         {"Started 04/15/96", "Scanned", "CONF 2: A Fwrd : 1", "Creating From - NET1 x",
          "CONF 3: A Toss : 5"},
         {{2, 1, 0, 1}, {3, 1, 5, 0}}},
        // In the hub section the line that ends a sent section is not looked
        // at, so a Finished line there leaves the section open.
        {"sent section inside the hub section",
         {"Started 04/15/96", "From - NET1 x", "Scanned", "CONF 2: A Fwrd : 1", "Finished",
          "Started 04/13/96", "CONF 3: A Toss : 5"},
         {{2, 1, 0, 1}, {3, 1, 5, 0}}},
        {"sent line read in the sent section only",
         {"Started 04/15/96", "CONF 2: A Fwrd : 1", "From - NET1 x", "CONF 3: A Fwrd : 1"},
         {}},
        {"two runs",
         {"Started 04/15/96", "From - NET1 x", "CONF 1: A Toss : 1", "Finished", "Started 04/14/96",
          "From - NET1 x", "CONF 1: A Toss : 2", "Finished"},
         {{1, 1, 1, 0}, {1, 2, 2, 0}}},
    };
    expectTraffic(LogType::Gomail, cases);
}

TEST(GomailTraffic, SentSectionsOnlyFromTheFirstLogOfThePass) {
    // Column 1 alone has a date here; the zeros leave the other three columns undated.
    ScanWorld ctx = oneHubWorld(LogType::Gomail, {960415, 0, 0, 0});
    // Sent sections are read while this flag is on. The first scan below uses it up, and nothing
    // in the test turns it on again.
    ctx.results.firstLog.gomail = true;
    runScan(ctx, Pass::Traffic,
            {"Started 04/15/96", "From - NET1 x", "CONF 1: A Toss : 5", "Creating", "Scanned",
             "CONF 3: A Fwrd : 7", "Finished"});
    // The same world is kept on purpose: a fresh one would lose both the spent flag and the counts
    // of the first log.
    addHub(ctx, LogType::Gomail, "NET2");
    runScan(ctx, Pass::Traffic,
            {"Started 04/15/96", "From - NET2 x", "CONF 2: A Toss : 6", "Creating", "Scanned",
             "CONF 4: A Fwrd : 9", "Finished"});
    // Conference 2 shows that the second log was read and its 6 received messages counted.
    // Conference 4 is absent because its 9 sent messages came after the flag was spent, while the
    // 7 of conference 3 came before.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{{1, 1, 5, 0}, {2, 1, 6, 0}, {3, 1, 0, 7}}));
}

// ---- GOMail -------------------------------------------------------------------

TEST(GomailTransferDates, RunsInWhichTheHubAppears) {
    // A 92 release passes the version check, so the cases below get as far as their run lines.
    const std::string banner = "GOMail 1.1 92-06-01";
    // The expected text is year, month, day and clock run together: 04/15/96 at 21:05 becomes
    // "96041521:05". The text belongs to the last transfer read, while the dates are listed newest
    // first, so runs of the 15th and then the 16th give {960416, 960415}. Once the hub is found
    // the run is over, and a new Started line is accepted without a Finished line before it.
    expectTransfers(
        LogType::Gomail,
        {
            {"one transfer",
             {banner, "Started 04/15/96 at 21:05", "From - NET1 (1:2/3)", "Finished"},
             "96041521:05",
             {960415}},
            {"run without the hub",
             {banner, "Started 04/15/96 at 21:05", "From - NET2 x", "Finished", "NET1 x"},
             "",
             {}},
            {"start line must begin the line",
             {banner, " Started 04/15/96 at 21:05", "From - NET1 (1:2/3)"},
             "",
             {}},
            {"two runs",
             {banner, "Started 04/15/96 at 21:05", " NET1 x", "Finished",
              "Started 04/16/96 at 06:00", " NET1 x"},
             "96041606:00",
             {960416, 960415}},
            {"transfer closes the run",
             {banner, "Started 04/15/96 at 21:05", " NET1 x", "Started 04/16/96 at 06:00",
              " NET1 x", "Finished"},
             "96041606:00",
             {960416, 960415}},
        });
}

// An old release stops the whole run by an exception instead of being skipped, so the kind and the
// message of the stop are both part of the contract.
TEST(GomailTransferDates, BannerMustBeOfA92Release) {
    ScanWorld ctx = scanContext();
    addHub(ctx, LogType::Gomail, "NET1");
    try {
        runScan(ctx, Pass::TransferDates, {"GOMail 1.0 91-12-01", "Started 04/15/96 at 21:05"});
        // Reached when no exception came; without this line a scan that accepted the old banner
        // would pass the test unnoticed.
        ADD_FAILURE() << "the run went on";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::ErrorReport);
        EXPECT_EQ(stop.message, "OBSOLETE GOMail version, not supported.");
    }

    // Checked on the first banner of the run only.
    ScanWorld later = scanContext();
    addHub(later, LogType::Gomail, "NET1");
    // The lower-case line does not use up the check: the real banner after it is still found and
    // sets the flag.
    runScan(later, Pass::TransferDates, {"gomail is not the banner", "GOMail 1.1 92-06-01"});
    EXPECT_TRUE(later.scanState.gomailVersionChecked);
    // The flag lives in the world's scan state, so the 91 banner that stopped the run above is let
    // through here.
    EXPECT_NO_THROW(runScan(later, Pass::TransferDates, {"GOMail 1.0 91-12-01"}));
}

}  // namespace
}  // namespace kestral::scan
