/*
 * Checks the ViaMail traffic scanner, the transfer-date pass and the reading of header dates. In
 * the traffic logs a dated header picks the column, a session section adds the received messages
 * of one hub, and an echomail scan section adds sent messages without regard to the hub. The scan
 * section is read while the first-log flag is on, and the scan clears that flag, so a second log
 * in the same world adds received mail alone. Traffic headers need a four-digit year, while
 * transfer headers are read with two digits.
 */
#include "scan/tools/tool_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::forScan;
using testsupport::hubWithId;
using testsupport::ScanWorld;

using testsupport::Cell;
using testsupport::expectTransfers;
using testsupport::nonZeroCells;
using testsupport::OpenLog;
using testsupport::trafficContext;

// Runs of hubs NET1 and NET2, headers dated day, month name, four-digit year.
const std::vector<std::string> kLog = {
    " 12:00:00 Session with NET1 (Qualified) before any header",
    " 12:00:01 + Added msg #1 (1234 bytes) to 00001",
    "------ Monday, 15 Apr 1996  ViaMail! 1.0",
    " 12:00:02 Session with NET1 (Qualified)",
    " 12:00:03 + Added msg #1 (1234 bytes) to 00005",
    " 12:00:04 + Added msg #2 (99 bytes) to -0007",
    "Added msg (1 bytes) to 00005",  // "bytes) to " at position 14
    " 12:00:05 + Added msg #3 (1234 bytes) to 00005 area 9, 77 and 1996",
    " 12:00:06 end of packet",
    " 12:00:07 + Added msg #4 (1234 bytes) to 00005 after the section",
    "Session NET1 (Qualified)",  // the hub id at position 8
    " 12:00:08 + Added msg #5 (1234 bytes) to 00005",
    " 12:00:09 Session with NET2 (Qualified)",
    " 12:00:10 + Added msg #6 (1234 bytes) to 00005",
    " 12:00:11 Scanning Echomail",
    " 12:00:12 Synchronizing 3 msg(s) for 00099",  // above the highest conference
    " 12:00:13 Extracted msg #1",
    " 12:00:14 Synchronizing 2 msg(s) for 00004",
    " 12:00:15 Extracted msg #2",
    " 12:00:16 Synchronizing 1 msg(s) for 00006",
    " 12:00:17 Extracted msg #3",
    "------ Sunday, 14 Apr 1996  ends the scan and is not tested",
    " 12:01:00 Session with NET1 (Qualified)",
    " 12:01:01 + Added msg #1 (1234 bytes) to 00002",
    " 12:01:02 end of packet",  // a header here would be taken as the section's end
    "------ Sunday, 14 Apr 96  two-digit year",
    " 12:02:00 Session with NET1 (Qualified)",
    " 12:02:01 + Added msg #1 (1234 bytes) to 00003",
    "------ Saturday, 13 Apr 1996",
    " 12:03:00 Scanning Echomail",
    " 12:03:01 Synchronizing 1 msg(s) for 00001",
    " 12:03:02 Extracted msg #1",
};

// The dashed line of 14 April closes the scan section and is used up by that, so the session after
// it still belongs to 15 April: conference 2 gets its message in column 1, not 2. The next header
// has a two-digit year and picks no column, so conference 3 is absent.
TEST(ViamailTraffic, CountsAddedMessagesOfThisHubAndExtractedMessages) {
    ScanWorld ctx = trafficContext();
    OpenLog log(kLog);
    // The blanks around the id are part of what is searched for, which makes NET1 match as a whole
    // word. They also shift its position: in "Session NET1" the match starts at 8, on the blank,
    // and that is too early.
    scanViamailTraffic(forScan(ctx), hubWithId(" NET1 "), log.reader);
    // Conference 7 comes from "-0007", whose minus sign is dropped. In the scan section 99 is out
    // of range and the first extracted message is lost. Conference 4 is then taken and keeps both
    // later messages, although a line for conference 6 stands between them.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {1, 3, 0, 1},
                                     {2, 1, 1, 0},  // the column of the run before
                                     {4, 1, 0, 2},
                                     {5, 1, 2, 0},
                                     {7, 1, 1, 0},
                                 }));
    // The 4 received messages of column 1 are two of conference 5 and one each of 7 and 2. The
    // message of conference 1 is in column 3 and does not enter these totals.
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 4);
    EXPECT_EQ(ctx.results.dailyTotals[0].out, 2);
    EXPECT_FALSE(ctx.results.firstLog.viamail);
}

// Received mail is filtered by hub, so each hub has to read the log for itself. Sent mail is not,
// and reading it once per hub would count it twice.
TEST(ViamailTraffic, SentMailOnlyFromTheFirstLogReceivedForEachHub) {
    ScanWorld ctx = trafficContext();
    {
        OpenLog first(kLog, "first");
        scanViamailTraffic(forScan(ctx), hubWithId(" NET1 "), first.reader);
    }
    OpenLog second(kLog, "second");
    // The world is the one used for NET1, with its flag already cleared. NET2's message goes to
    // conference 5 and raises the 2 found there to 3.
    scanViamailTraffic(forScan(ctx), hubWithId(" NET2 "), second.reader);
    // NET2's one message follows NET1's counts; no second set of extracted messages.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {1, 3, 0, 1},
                                     {2, 1, 1, 0},
                                     {4, 1, 0, 2},
                                     {5, 1, 3, 0},
                                     {7, 1, 1, 0},
                                 }));
}

TEST(ViamailTraffic, FirstSynchronizingLineInRangeTakesTheWholeSection) {
    const std::vector<std::string> lines = {
        "------ Monday, 15 Apr 1996",
        " 12:00:00 Scanning Echomail",
        " 12:00:01 Extracted msg #1 before any conference",
        "Synchronizing 1 msg(s) for 00003",  // "msg(s) for " at position 17: keeps 99
        " 12:00:02 Synchronizing 1 msg(s) for 00002",
        " 12:00:03 Extracted msg #1",
        " 12:00:04 Extracted msg #2",
    };
    ScanWorld ctx = trafficContext();
    // Starts above the highest conference, so an extracted message that comes before a usable
    // Synchronizing line counts nothing. The line for 00003 has its marker too far left and leaves
    // the 99 in place; 00002 is the first to be accepted and gets the 2 messages after it.
    ctx.results.currentConference = 99;
    OpenLog log(lines);
    scanViamailTraffic(forScan(ctx), hubWithId(" NET1 "), log.reader);
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{{2, 1, 0, 2}}));
}

// ---- ViaMail ------------------------------------------------------------------

std::string viaFrom(const std::string& time, const std::string& who) {
    // The two leading blanks matter: they put From two positions further right than in the case
    // that is rejected as too early. The seconds are fixed at 33 and do not appear in the expected
    // times.
    return "  " + time + ":33  From: " + who + " , 3 msgs";
}

// A transfer takes its date from the header and its clock from the From line, so "2 Jan 97" and
// 08:00 give "97010208:00" with the day filled up to two digits.
TEST(ViamailTransferDates, FirstFromLineOfTheHubUnderADateHeader) {
    // Four dashes are enough for a first header, but under a valid header a line needs six to be
    // tested as a new one. That is why 16 April replaces the 15th in one case and is ignored in
    // another. A six-dash line without a date still ends the header above it, so the From lines
    // below have no date to use.
    expectTransfers(
        LogType::Viamail,
        {
            {"one transfer",
             {"----------  Monday 15 Apr 96", viaFrom("21:05", "NET1")},
             "96041521:05",
             {960415}},
            {"header without two blanks",
             {"---- 15 Apr 96", viaFrom("21:05", "NET1")},
             "96041521:05",
             {960415}},
            {"single-digit day",
             {"----------  Tue 2 Jan 97", viaFrom("08:00", "NET1")},
             "97010208:00",
             {970102}},
            {"day 0", {"----------  Mon 0 Apr 96", viaFrom("21:05", "NET1")}, "", {}},
            {"day 32", {"----------  Mon 32 Apr 96", viaFrom("21:05", "NET1")}, "", {}},
            {"no month", {"----------  Mon 15 Avr 96", viaFrom("21:05", "NET1")}, "", {}},
            {"no blank left", {"----------15Apr96", viaFrom("21:05", "NET1")}, "", {}},
            {"another hub", {"----  Mon 15 Apr 96", viaFrom("21:05", "NET2")}, "", {}},
            {"From at position 10 is too early",
             {"----  Mon 15 Apr 96", "21:05:33  From: NET1 , 3 msgs"},
             "",
             {}},
            {"only the first From under a header",
             {"----  Mon 15 Apr 96", viaFrom("21:05", "NET1"), viaFrom("22:00", "NET1")},
             "96041521:05",
             {960415}},
            {"a six-dash header under a header replaces it",
             {"----  Mon 15 Apr 96", "------  Tue 16 Apr 96", viaFrom("22:00", "NET1")},
             "96041622:00",
             {960416}},
            {"a failing six-dash header drops the From lines below",
             {"----  Mon 15 Apr 96", "------  no date here", viaFrom("22:00", "NET1")},
             "",
             {}},
            {"a four-dash line under a header is an ordinary line",
             {"----  Mon 15 Apr 96", "----  Mon 16 Apr 96", viaFrom("22:00", "NET1")},
             "96041522:00",
             {960415}},
        });
}

// Calls the date reader directly. It returns whether the header holds a date and writes year,
// month and day as one text. The year comes from the last two characters of the line, so "2005"
// gives 05 and the lone 7 gives 07.
TEST(TransferDates, ViamailHeaderDates) {
    struct Case {
        const char* header;
        bool ok;
        const char* date;
    } cases[] = {
        {"----------  Monday 15 Apr 96", true, "960415"},
        {"----------  Mon 05 Oct 2005", true, "051005"},
        {"---- 31 Dec 99", true, "991231"},
        {"---- 15 Apr", true, "000415"},  // the year is the last two characters: "pr"
        // A year below 0 still gets its "0" in front, as every value below 10 does.
        {"------  Tue 16 Apr -5", true, "0-50416"},
        {"---- 01 Jan 7", true, "070101"},
        {"---- 15 XYZ 96", false, ""},
        {"----", false, ""},
    };
    for (const auto& c : cases) {
        // A starting value that no case expects, so a reader that returned true without writing a
        // date would fail the comparison.
        std::string date = "unset";
        EXPECT_EQ(viamailHeaderDate(c.header, date), c.ok) << c.header;
        // The text is compared for accepted headers alone; what a rejected header leaves in it is
        // not fixed by this test.
        if (c.ok) {
            EXPECT_EQ(date, c.date) << c.header;
        }
    }
}

}  // namespace
}  // namespace kestral::scan
