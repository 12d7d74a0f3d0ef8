/*
 * Checks the Platinum Xpress readers on logs in the older and the newer layout, calling the
 * traffic scanner directly on an opened log and the transfer-date pass through the scan helper. A
 * dated header selects the column, a tosser section under it adds received messages and a scanner
 * section adds sent ones. Which layout the traffic scanner expects depends on a flag in the scan
 * state, which the transfer-date pass derives from the version text. Sent mail also depends on a
 * first-log flag that the first scan clears, so tests that reuse a world see different counts the
 * second time.
 */
#include "scan/tools/tool_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::currentHub;
using testsupport::forScan;
using testsupport::ScanWorld;

using testsupport::addHub;
using testsupport::Cell;
using testsupport::expectTransfers;
using testsupport::nonZeroCells;
using testsupport::OpenLog;
using testsupport::padTo;
using testsupport::Pass;
using testsupport::place;
using testsupport::runScan;
using testsupport::scanContext;
using testsupport::trafficContext;

// Three characters: the byte FE, a blank and the opening parenthesis. The blank also ends the hex
// escape; a hex digit directly after FE would be taken into it.
const std::string kBullet = "\xFE (";

// Older layout: one tosser line per message with the bullet marker past
// position 8; scanner entries with the count on the "->" line after them.
const std::vector<std::string> kOlderLog = {
    " ------ 04/15/96 not a header: the dashes must start the line",
    "BEGIN TOSSER",
    "01:00:00 " + kBullet + "1    ) before any header",
    "------ Mon 04/15/96 01:00  Platinum Xpress",
    "01:00:01 noise before the section",
    "BEGIN TOSSER",
    "01:00:02 " + kBullet + "5    ) Fred to All",
    "01:00:03 " + kBullet + "00005) Fred to Joe",
    "0100004" + kBullet + "7    ) bullet at position 8",
    "01:00:05 " + kBullet + "00007) Sue to All",
    "01:00:06 " + kBullet + "99   ) beyond the highest conference",
    "01:00:07 TOSSER STATISTICS",
    "01:00:08 " + kBullet + "5    ) after the section, before a header",
    "BEGIN SCANNER",
    "01:00:09 " + kBullet + "3    ) an entry outside any section",
    "         -> 1:2/3  # of msgs: 9",
    "------ Sun 04/14/96 02:00  Platinum Xpress",
    "------ Mon 04/01/96 02:05  another date lends nothing",
    "BEGIN SCANNER",
    "02:00:01 " + kBullet + "3    ) Local",
    "02:00:01    -> 1:2/3  # of msgs: 4",
    "02:00:02 ! (4    ) Empty",
    "02:00:02    -> 1:2/3  # of msgs: 0",
    "02:00:03 " + kBullet + "6    ) arrow too far left on the next line",
    "0200003-> # of msgs: 5",
    "02:00:04 " + kBullet + "6    ) next line is another entry",
    "02:00:05 " + kBullet + "8    ) Net",
    "02:00:05    -> 1:2/3  # of msgs:  2",
    " END SCANNER does not close: not at position 1",
    "02:00:06 " + kBullet + "8    ) Net",
    "02:00:06    -> 1:2/4  # of msgs: 1",
    "SCANNER STATISTICS",
    "------ Fri 04/05/96 03:00  no column date",
    "BEGIN TOSSER",
    "03:00:01 " + kBullet + "5    ) passed over with its header",
    "END TOSSER",
    "------ Sat 04/13/96 04:00",
    "BEGIN TOSSER",
    "04:00:01 " + kBullet + "2    ) counted in column 3",
    "------ Mon 04/15/96 05:00  closes the tosser and is a header",
    "BEGIN SCANNER",
    "05:00:01 " + kBullet + "9    ) Last",
    "              -> 1:2/3  # of msgs: 3",
    "END SCANNER",
};

// What the older-layout log counts with the first-log flag on.
void expectOlderLogCounts(const ScanWorld& ctx) {
    // Conference 5 reaches 2 because its number is accepted both padded with blanks and with
    // leading zeros. Conference 8 adds 2 and 1 from two entries. Conference 6 is absent: neither
    // of its entries is followed by a usable arrow line, and the entry that follows the second one
    // is still read as an entry of its own, which is how conference 8 gets its first count.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {2, 3, 1, 0},
                                     {3, 2, 0, 4},
                                     {5, 1, 2, 0},
                                     {7, 1, 1, 0},
                                     {8, 2, 0, 3},
                                     {9, 1, 0, 3},
                                 }));
    // Index 0 stands for column 1. Its 3 received messages are two of conference 5 and one of
    // conference 7, and its 3 sent ones are those of conference 9. Index 1 holds 4 of conference 3
    // and 3 of conference 8, together 7.
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 3);
    EXPECT_EQ(ctx.results.dailyTotals[0].out, 3);
    EXPECT_EQ(ctx.results.dailyTotals[1].out, 7);
    EXPECT_FALSE(ctx.results.firstLog.platinum);
}

// The base case for the older layout. The traffic context starts with the first-log flag on and
// the new-format flag off, so both kinds of section are read with the bullet rules.
TEST(PlatinumTraffic, OlderLayoutCountsTosserLinesAndScannerEntries) {
    ScanWorld ctx = trafficContext();
    OpenLog log(kOlderLog);
    scanPlatinumTraffic(forScan(ctx), currentHub(ctx), log.reader);
    expectOlderLogCounts(ctx);
}

TEST(PlatinumTraffic, EntryLineSurvivesTheReadOfTheLineAfterIt) {
    // A buffer of a few bytes is refilled on every line, moving what was read.
    ScanWorld ctx = trafficContext();
    OpenLog log(kOlderLog);
    // Sixteen bytes are less than nearly every line of this log. The conference stands on the
    // entry line and the count on the line after it, so a scanner that still pointed into the
    // buffer for the entry would show a wrong conference here. The counts must equal those of the
    // ordinary buffer.
    log.reader.buffer.resize(16);
    scanPlatinumTraffic(forScan(ctx), currentHub(ctx), log.reader);
    expectOlderLogCounts(ctx);
}

// Both scans share one world, so the counts add up while the flag cleared by the first scan stays
// cleared. The braces end the life of the first log before the second one is opened.
TEST(PlatinumTraffic, SentMailOnlyFromTheFirstLog) {
    ScanWorld ctx = trafficContext();
    {
        OpenLog first(kOlderLog, "first");
        scanPlatinumTraffic(forScan(ctx), currentHub(ctx), first.reader);
    }
    OpenLog second(kOlderLog, "second");
    scanPlatinumTraffic(forScan(ctx), currentHub(ctx), second.reader);
    // Received mail twice, sent mail once. Without the scanner sections the
    // second pass meets the tosser under the 04/05 header while still in the
    // 04/14 run, so that section counts in column 2.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {2, 3, 2, 0},
                                     {3, 2, 0, 4},
                                     {5, 1, 4, 0},
                                     {5, 2, 1, 0},
                                     {7, 1, 2, 0},
                                     {8, 2, 0, 3},
                                     {9, 1, 0, 3},
                                 }));
}

TEST(PlatinumTraffic, NewerLayoutReadsConfAtNineAndCountsAfterMsgs) {
    // The marker " + Conf#" must start at position 9, directly after an eight-character clock; one
    // more digit in the clock moves it to 10 and the line is passed over. A Scanning line names
    // the conference and the arrow lines below it add to that conference: 7 and 2 make 9 for
    // conference 4. The count text must start past position 40, so 41 is accepted. From "5 and 100
    // more" the 5 alone is taken, and the 8 after SCANNER STATISTICS lies outside the section.
    const std::vector<std::string> lines = {
        "------ 04/15/96 01:00 Platinum Xpress/Wc v1.3",
        "BEGIN TOSSER",
        "01:00:01 + Conf# 00005 from 1:2/3",
        "01:00:02 + Conf# 5     from 1:2/3",
        "01:00:031 + Conf# 00006 marker at position 10",
        "01:00:04 + conf# 00006 other case",
        "01:00:05 " + kBullet + "6    ) the older marker",
        "  *** END TOSSER ***",
        "------ 04/14/96 02:00",
        "BEGIN SCANNER",
        "02:00:01 Scanning - (00004) Local",
        padTo("02:00:02 > 1:2/3", 41) + "msgs:  7",
        padTo("02:00:03 > 1:2/4", 45) + "msgs: 2",
        padTo("02:00:04 > 1:2/5", 40) + "msgs: 9",   // msgs: at position 40
        padTo("02:00:05  > 1:2/5", 45) + "msgs: 9",  // " > " at position 10
        " END SCANNER does not close: not at position 1",
        "02:00:06 Scanning - (00003) Other",
        padTo("02:00:07 > 1:2/3", 45) + "msgs: 0",
        padTo("02:00:08 > 1:2/3", 45) + "msgs: 5 and 100 more",
        "SCANNER STATISTICS",
        padTo("02:00:09 > 1:2/3", 45) + "msgs: 8",
    };
    ScanWorld ctx = trafficContext();
    // Set by hand because no transfer-date pass runs before this scan. With the flag on, the older
    // bullet lines count nothing, as the line for conference 6 shows.
    ctx.scanState.platinumNewFormat = true;
    OpenLog log(lines);
    scanPlatinumTraffic(forScan(ctx), currentHub(ctx), log.reader);
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {3, 2, 0, 5},
                                     {4, 2, 0, 9},
                                     {5, 1, 2, 0},
                                 }));
    // The conference of the last Scanning line remains in the results after the section has
    // closed.
    EXPECT_EQ(ctx.results.currentConference, 3);
}

// The newer layout's markers count only where their first occurrence in the
// line stands at position 9, as every scanner reads a position.
TEST(PlatinumTraffic, NewerLayoutMarkersCountAtTheirFirstOccurrence) {
    // Each case supplies the section line and one line under it; the header is the same for all of
    // them.
    struct Case {
        std::string name;
        std::string section;
        std::string line;
        std::vector<Cell> cells;
    };
    // The arrow stands at position 3 and again at 9. A test of position 9 alone would accept this
    // line, but a search for the first arrow finds 3 and rejects it.
    const std::string twoArrows =
        padTo(place({{1, "01"}, {3, " > "}, {9, " > "}, {12, "1:2/3"}}), 45) + "msgs: 7";
    const std::vector<Case> cases = {
        {"tosser marker at 9 only",
         "BEGIN TOSSER",
         "01:00:01 + Conf# 00006 from 1:2/3",
         {{6, 1, 1, 0}}},
        {"tosser marker at 1 and again at 9", "BEGIN TOSSER", " + Conf# + Conf# 00006", {}},
        {"scanner arrow at 9 only",
         "BEGIN SCANNER",
         padTo("02:00:02 > 1:2/3", 45) + "msgs: 7",
         {{4, 1, 0, 7}}},
        {"scanner arrow at 3 and again at 9", "BEGIN SCANNER", twoArrows, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanWorld ctx = trafficContext();
        ctx.scanState.platinumNewFormat = true;
        // The scanner cases have no Scanning line, so the conference has to be set beforehand.
        // That is where the 4 in {4, 1, 0, 7} comes from; the tosser case reads its 6 from its own
        // line.
        ctx.results.currentConference = 4;
        OpenLog log({"------ 04/15/96 01:00 Platinum Xpress/Wc v1.3", c.section, c.line});
        scanPlatinumTraffic(forScan(ctx), currentHub(ctx), log.reader);
        EXPECT_EQ(nonZeroCells(ctx), c.cells);
    }
}

// The scanner section has no closing line before BEGIN TOSSER. Had it been entered, its 4 sent
// messages would appear in the result.
TEST(PlatinumTraffic, ScannerSectionWaitsForTheFirstLogFlag) {
    const std::vector<std::string> lines = {
        "------ 04/15/96 01:00",
        "BEGIN SCANNER",
        "01:00:01 " + kBullet + "3    ) Local",
        "01:00:01    -> 1:2/3  # of msgs: 4",
        "BEGIN TOSSER",
        "01:00:02 " + kBullet + "3    ) Fred to All",
    };
    ScanWorld ctx = trafficContext();
    ctx.results.firstLog.platinum = false;
    OpenLog log(lines);
    scanPlatinumTraffic(forScan(ctx), currentHub(ctx), log.reader);
    // Without the flag "BEGIN SCANNER" is an ordinary line; the tosser after it counts.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{{3, 1, 1, 0}}));
}

// ---- Platinum Xpress ----------------------------------------------------------

std::string platinumHeader(const std::string& date, std::size_t dashes = 70) {
    // With the default of 70 dashes the blank before the date stands at position 71. The tests of
    // the width limit pass 67 and 68, which put it at 68 and 69.
    return std::string(dashes, '-') + " " + date;
}

TEST(PlatinumTransferDates, TosserRunsUnderWideHeaders) {
    // The clock is taken from the start of this line and the date from the header above it, so
    // both are needed for one transfer.
    const std::string tosser = "21:05 BEGIN TOSSER, Platinum Xpress Tosser v1.21";
    // A header qualifies by its four leading dashes, by a blank at position 69 or later and by a
    // slash after that blank. The row of 70 slashes fails although it is wide enough, since its
    // slashes all stand before the blank and the date has none. In the last case the transfer of
    // 04/14 replaces that of 04/15 as the last transfer because it comes later in the log, not
    // because of its date; both dates are filed.
    expectTransfers(
        LogType::Platinum,
        {
            {"one transfer", {platinumHeader("04/15/96"), tosser}, "96041521:05", {960415}},
            {"blank at position 68 is too early", {platinumHeader("04/15/96", 67), tosser}, "", {}},
            {"blank at position 69 is wide enough",
             {platinumHeader("04/15/96", 68), tosser},
             "96041521:05",
             {960415}},
            {"slash before the blank", {std::string(70, '/') + " 04-15-96", tosser}, "", {}},
            {"no slash", {platinumHeader("04-15-96"), tosser}, "", {}},
            {"header must begin with four dashes",
             {"---+" + platinumHeader("04/15/96").substr(4), tosser},
             "",
             {}},
            // The line after a header is taken as its section line and never
            // tested as a header itself.
            {"section line without BEGIN TOSSER",
             {platinumHeader("04/15/96"), platinumHeader("04/16/96"), tosser},
             "",
             {}},
            {"later transfer wins",
             {platinumHeader("04/15/96"), tosser, platinumHeader("04/14/96"), "06:30 BEGIN TOSSER"},
             "96041406:30",
             {960415, 960414}},
        });
}

// The layout changes between 1.2 and 1.21, so these two cases hold the limit from both sides. The
// flag set here is the one the traffic scanner reads to choose its rules.
TEST(PlatinumTransferDates, VersionTextIsTakenOnce) {
    struct Case {
        const char* version;
        bool newFormat;
    } cases[] = {{"1.2", false}, {"1.21", true}, {"1.3", true}, {"1.1", false}};
    for (const auto& c : cases) {
        ScanWorld ctx = scanContext();
        addHub(ctx, LogType::Platinum, "");
        // The second run carries v9.9 in every case. It must not replace the text of the first
        // run, or the comparison with the case's version fails.
        runScan(
            ctx, Pass::TransferDates,
            {platinumHeader("04/15/96"), std::string("21:05 BEGIN TOSSER, Tosser v") + c.version,
             platinumHeader("04/16/96"), "22:00 BEGIN TOSSER, Tosser v9.9"});
        EXPECT_EQ(ctx.scanState.platinumVersionText, c.version);
        // The version is added to the message since the cases share one loop and have no trace of
        // their own.
        EXPECT_EQ(ctx.scanState.platinumNewFormat, c.newFormat) << c.version;
    }
}

}  // namespace
}  // namespace kestral::scan
