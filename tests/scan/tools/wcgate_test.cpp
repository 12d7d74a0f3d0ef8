/*
 * Runs hand-written wcGATE and wcECHO logs through the traffic scan and the transfer-date scan and
 * compares what they leave in the ScanWorld. The traffic tests open the lines as an OpenLog, scan
 * them for the current hub and read back cells of conference, date column, messages in and
 * messages out. The transfer tests look at the last-transfer text a hub ends up with. Texts kept
 * in the context outlive a single scan, so a test that needs a clean start builds its own
 * ScanWorld.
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
using testsupport::Pass;
using testsupport::runScan;
using testsupport::scanContext;
using testsupport::trafficContext;

// Column 1 stands for 04/15/96, column 2 for 04/14/96 and column 3 for 04/13/96. The near misses
// carry counts too, so accepting one changes a cell: the capital "Starting" would add 50 to
// conference 1. Order matters here, because the column of a run can depend on the run before it.
const std::vector<std::string> kGateLog = {
    "04/15/96 00:59:00 wcGATE 1.0 Starting (IMPORT) with a capital",
    "  - Imported 50 msgs into 1",
    "04/15/96 01:00:00 wcGATE 1.0 starting (IMPORT)",
    "  - Imported 12 msgs into 5 (Local)",
    "  - Imported 3 msgs into 9",  // excluded
    "  > Sent auto response to John Doe",
    "  > Exporting message to: 1:2/3",
    "  >Sent auto response",
    "  - Imported 2 msgs into 99",  // beyond the highest conference
    "  Imported 4 msgs into 5",
    "04/01/96 01:05:00 wcGATE 1.0 starting (EXPORT)",  // straight after: the import's column
    "  - Exported 4 msgs from conference 3",
    "  - Exported 1 msgs from conference 9",  // excluded
    "04/01/96 01:06:00 wcGATE Ending",
    "04/14/96 02:00:00 wcECHO 1.0 starting (IMPORT)",
    "  - Imported 5 msgs into 2",
    "04/13/96 02:10:00 wcECHO 1.0 starting (IMPORT)",  // its own date
    "  - Imported 1 msgs into 2",
    "04/13/96 02:20:00 wcECHO 1.0 starting (MAINT)",  // neither kind: opens nothing
    "  - Imported 7 msgs into 2",
    "04/01/96 03:00:00 wcECHO 1.0 starting (IMPORT)",  // no column date
    "  - Imported 7 msgs into 2",
    "  > Sent auto response to Jane",
    "04/01/96 03:10:00 wcECHO Ending",
    "04/15/96 04:00:00 wcECHO 1.0 starting (EXPORT)",
    "  - Exported 2 msgs from conference 4",
    "  Exported 6 msgs from conference 4",
    "04/14/96 04:10:00 wcECHO 1.0 starting (IMPORT)",  // after an export: its own date
    "  - Imported 6 msgs into 1",
    "  > Exporting message to: 1:2/4",
};

// An export straight after an import takes the import's column, so the 4 messages under 04/01/96
// land in column 1. An import after an export goes by its own date, which puts the 6 for
// conference 1 in column 2.
TEST(WcgateTraffic, ImportAndExportRunsWithResponsesAndForwards) {
    ScanWorld ctx = trafficContext();
    // Must precede the scan. Excluded messages stay out of the totals as well as the cells: with
    // the 3 imported into conference 9, column 1 would show 17 in instead of 14.
    insert(ctx.config.exclude, 9);
    OpenLog log(kGateLog);
    scanWcgateTraffic(forScan(ctx), currentHub(ctx), log.reader);
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {1, 2, 6, 0},
                                     {2, 2, 5, 0},
                                     {2, 3, 1, 0},
                                     {3, 1, 0, 4},
                                     {4, 1, 0, 2},
                                     {5, 1, 12, 0},
                                 }));
    // Index 0 is column 1. The response without a blank after ">" and the one in the undated run
    // add nothing.
    EXPECT_EQ(ctx.results.autoResponseCounts, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(ctx.results.forwardedCounts, (std::array<std::int32_t, 4>{1, 1, 0, 0}));
    EXPECT_TRUE(ctx.results.autoResponseSeen);
    EXPECT_TRUE(ctx.results.forwardedSeen);
    // Responses and forwards add to both totals of their column.
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 12 + 2);
    // 4 from conference 3, 2 from conference 4, then one response and one forward.
    EXPECT_EQ(ctx.results.dailyTotals[0].out, 4 + 2 + 2);
    // 5 into conference 2 and 6 into conference 1, plus the forward at the end of the log.
    EXPECT_EQ(ctx.results.dailyTotals[1].in, 11 + 1);
    EXPECT_EQ(ctx.results.dailyTotals[1].out, 1);
    EXPECT_EQ(ctx.results.dailyTotals[2].in, 1);
}

// The import count starts right behind "Imported", so its leading blanks use up part of the six
// characters and 1234567 is cut to 123.
TEST(WcgateTraffic, FieldsAreSixCharactersAfterTheirMarkers) {
    const std::vector<std::string> lines = {
        "04/15/96 01:00:00 wcECHO starting (IMPORT)",
        "  - Imported   1234567 msgs into   4",  // count field "   123"
        "  - Imported 2 msgs into       3",      // seven blanks: the field reads 0
        "  - Imported 5 msgs",                   // no " into": names no conference
        "04/15/96 02:00:00 wcECHO starting (EXPORT)",
        "  - Exported:     8 msgs from conference: 6",  // one character skipped each
        "  - Exported 4 msgs",                          // no "ference": names no conference
        "04/15/96 02:00:01 wcECHO Ending",
    };
    ScanWorld ctx = trafficContext();
    OpenLog log(lines);
    scanWcgateTraffic(forScan(ctx), currentHub(ctx), log.reader);
    // Conference 0 gets its 2 messages because a field of blanks reads as 0, not as a missing
    // number.
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {0, 1, 2, 0},
                                     {4, 1, 123, 0},
                                     {6, 1, 0, 8},
                                 }));
    // The last export line names no conference, so the 6 of the line before it stays current.
    EXPECT_EQ(ctx.results.currentConference, 6);
}

TEST(WcgateTraffic, DatedStartLineOfNeitherKindEndsTheLog) {
    // A start line that opens no section, as the last line or before others,
    // is passed over once.
    for (const std::string ending : {"", "\r\n04/15/96 wcGATE Ending"}) {
        // A new world for each ending keeps one scan from influencing the other.
        ScanWorld ctx = trafficContext();
        OpenLog log("04/15/96 01:00:00 wcGATE starting (PACK)" + ending);
        scanWcgateTraffic(forScan(ctx), currentHub(ctx), log.reader);
        EXPECT_TRUE(nonZeroCells(ctx).empty());
    }
}

// ---- wcGATE and wcECHO ----------------------------------------------------------

TEST(WcgateTransferDates, VersionFourBannerLines) {
    // Each case lists its name, the log, the expected last-transfer text and the expected dates as
    // yymmdd. The text is the date followed by the time, with a blank in the hour turned into a
    // zero: 04/16/96 and " 7:30" give "96041607:30".
    expectTransfers(
        LogType::Wcgate,
        {
            {"import banner", {"wcGATE v4.0 (Import) 04/15/96 21:05"}, "96041521:05", {960415}},
            {"echo banner, any case",
             {"WCecho V4.1 (import) 04/16/96  7:30"},
             "96041607:30",
             {960416}},
            {"version 3 is no transfer", {"wcGATE v3.9 (Import) 04/15/96 21:05"}, "", {}},
            // A banner without "IMPORT)" repeats the last date and time.
            {"export banner keeps the texts",
             {"wcGATE v4.0 (Import) 04/15/96 21:05", "wcECHO v4.0 (Export) 04/17/96 23:00"},
             "96041521:05",
             {960415}},
            {"first export banner has nothing to repeat",
             {"wcGATE v4.0 (Export) 04/17/96 23:00"},
             "",
             {}},
        });
}

// The second log holds only an export banner without a date, so its hub can get a transfer text
// only from what the first scan left in the shared context.
TEST(TransferDates, KeptTextsCarryFromOneHubToTheNext) {
    ScanWorld ctx = scanContext();
    addHub(ctx, LogType::Wcgate, "");
    runScan(ctx, Pass::TransferDates, {"wcGATE v4.0 (Import) 04/15/96 21:05"});
    HubEntry& echo = addHub(ctx, LogType::Wcgate, "");
    runScan(ctx, Pass::TransferDates, {"wcECHO v4.0 (Export)"});
    EXPECT_EQ(echo.lastTransfer, "96041521:05");
}

}  // namespace
}  // namespace kestral::scan
