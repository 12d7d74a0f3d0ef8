/*
 * Feeds small made-up logs of several mail programs to the transfer-date scan and checks what it
 * leaves in the context. In the table tests each log gets a fresh context with one hub, and two
 * results are compared: the hub's last transfer text and the run's list of latest dates. Other
 * tests scan twice with one context, because the date and time texts last read and the flags for a
 * passed version check live there and outlast a single log. Tests of unsupported versions expect
 * the scan to leave by throwing RunStop. The parser for ViaMail header dates is also called
 * directly.
 */
#include "scan/transfer_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/run_stop.h"
#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::ScanWorld;

using testsupport::addHub;
using testsupport::joined;
using testsupport::Pass;
using testsupport::place;
using testsupport::runScan;
using testsupport::scanContext;
using Dates = std::array<std::int32_t, 4>;

// One log and the result it must give. The name is printed when a check fails, as the cases of a
// table share the same check lines.
struct LogCase {
    const char* name;
    std::vector<std::string> lines;
    // Six date digits followed directly by a 24-hour time, so 96-04-15 at 9:05pm becomes
    // 96041521:05. Empty means that no transfer was found.
    const char* lastTransfer;
    // Newest date first, whatever order the log has them in, and a date met twice stands once.
    // Places not given are zero, so {960415} also demands three unused places and {} demands that
    // nothing was filed.
    Dates dates;
};

// Scans each log for hub NET1 of the log type in a fresh run.
void expectTransfers(LogType type, const std::vector<LogCase>& cases) {
    for (const auto& c : cases) {
        // The context must be new for each case: it keeps the last date and time texts, which a
        // later log without a date would otherwise pick up.
        ScanWorld ctx = scanContext();
        // Kept as a reference because the scan writes its result into the entry inside the
        // context; a copy would stay empty.
        HubEntry& hub = addHub(ctx, type, "NET1");
        runScan(ctx, Pass::TransferDates, c.lines);
        EXPECT_EQ(hub.lastTransfer, c.lastTransfer) << c.name;
        EXPECT_EQ(ctx.results.latestDates, c.dates) << c.name;
    }
}

// ---- TNET -----------------------------------------------------------------

std::vector<std::string> tnetRun(const std::string& hub, const std::string& completion) {
    // The smallest complete TNET run, in the order the scan needs: the hub line selects the hub,
    // the import line announces a transfer, and the line directly after it is read for date and
    // time.
    return {"Hub name: " + hub, "TNET started", "IMPORT completed successfully", completion};
}

// A transfer needs a matching hub line, then the exact import line, then the completion line. The
// last transfer is the last one in the log, not the one with the highest date: after runs of
// 96-04-16 and 96-04-14 the hub holds 96041402:00, while the date list is still sorted as 960416,
// 960414. In the 12-hour clock 12:05am turns into 00:05 and 12:05pm stays 12:05.
TEST(TnetTransferDates, CompletionLinesOfTheHubsImports) {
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

// Both scans share one context, so the texts read for NET1 are still there when the log of NET2 is
// scanned.
TEST(TnetTransferDates, DateAndTimeTextsCarryIntoTheNextHubsLog) {
    ScanWorld ctx = scanContext();
    HubEntry& first = addHub(ctx, LogType::Tnet, "NET1");
    runScan(ctx, Pass::TransferDates, tnetRun("NET1", "  completed on 96-04-15 at  9:05pm"));
    HubEntry& second = addHub(ctx, LogType::Tnet, "NET2");
    // This completion line holds neither date nor time, so the result for NET2 can only come from
    // the kept texts.
    runScan(ctx, Pass::TransferDates, tnetRun("NET2", "  completed on"));
    // Read through the hub list by index, not through the reference taken before the second hub
    // was added.
    EXPECT_EQ(ctx.config.hubs[0].lastTransfer, "96041521:05");
    EXPECT_EQ(second.lastTransfer, "96041521:05");
    (void)first;
}

// ---- WILDMail ---------------------------------------------------------------

std::string wildStart(const std::string& time, const std::string& date) {
    // Builds the line by column: the label fills columns 1 to 13, the time follows at 14 and the
    // date at 24. The blank before Start belongs to the label and is needed for the line to count
    // as a start line.
    return place({{1, " Start Time: "}, {14, time}, {24, date}});
}
std::string wildVersion(const std::string& number) {
    // The number stands at column 13, two blanks after the word Version.
    return place({{1, "   Version"}, {13, number}});
}

// A run opens at a start line, and its date and time are filed only once the hub id turns up
// before the stop line. The id needs text after it on its line, so a line ending in NET1 does not
// count. The second run in the later cases has no version line, which works because the version
// was already checked in the first run.
TEST(WildmailTransferDates, RunsInWhichTheHubAppears) {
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

TEST(WildmailTransferDates, VersionMustBeAboveFourOncePerRun) {
    struct Case {
        const char* name;
        std::string versionLine;
        // True when the scan must throw RunStop instead of returning.
        bool stops;
    } cases[] = {
        {"4.11 passes", wildVersion("4.11"), false},
        {"exactly 4 stops", wildVersion("4"), true},
        {"4.00 stops", wildVersion("4.00"), true},
        {"3.9 stops", wildVersion("3.9"), true},
        {"no Version word stops", place({{1, "   Release"}, {13, "4.11"}}), true},
    };
    for (const auto& c : cases) {
        // A passed check is remembered in the context, so a shared one would let the rows after
        // 4.11 through unchecked.
        ScanWorld ctx = scanContext();
        addHub(ctx, LogType::Wildmail, "NET1");
        std::vector<std::string> log = {wildStart("21:05", "04/15/1996"), c.versionLine,
                                        "  NET1 (1:2/3)", " Stop Time"};
        if (c.stops) {
            try {
                runScan(ctx, Pass::TransferDates, log);
                // Reached only if the scan returned normally. The failure is recorded without
                // leaving the loop, so the remaining versions are still tried.
                ADD_FAILURE() << c.name << ": the run went on";
            } catch (const RunStop& stop) {
                // Only RunStop is caught here; another exception type would leave the loop and
                // fail the test.
                EXPECT_EQ(stop.kind, StopKind::ErrorReport) << c.name;
                EXPECT_EQ(stop.message, "OBSOLETE WILDMail version, not supported.") << c.name;
            }
        } else {
            runScan(ctx, Pass::TransferDates, log);
            EXPECT_TRUE(ctx.scanState.wildmailVersionChecked) << c.name;
            // The version line must not disturb the date and time taken from the start line above
            // it.
            EXPECT_EQ(ctx.config.hubs[0].lastTransfer, "96041521:05") << c.name;
        }
    }

    // Once passed, a later log of an older version is not checked again.
    ScanWorld ctx = scanContext();
    addHub(ctx, LogType::Wildmail, "NET1");
    // Version 5 passes and sets the flag; the log names no hub, so the check does not depend on a
    // transfer.
    runScan(ctx, Pass::TransferDates, {wildStart("21:05", "04/15/1996"), wildVersion("5")});
    HubEntry& second = addHub(ctx, LogType::Wildmail, "NET2");
    // Version 3 would stop a fresh run, as 3.9 does above. Here the flag from the first log lets
    // it pass.
    EXPECT_NO_THROW(runScan(ctx, Pass::TransferDates,
                            {wildStart("08:00", "04/16/1996"), wildVersion("3"), " NET2 x"}));
    // The old log is not just tolerated: its transfer is filed as usual.
    EXPECT_EQ(second.lastTransfer, "96041608:00");
}

// ---- Platinum Xpress ----------------------------------------------------------

std::string platinumHeader(const std::string& date, std::size_t dashes = 70) {
    // The blank before the date stands one position after the last dash, so 67 dashes put it at 68
    // and 68 dashes at 69. The default of 70 is clear of that limit.
    return std::string(dashes, '-') + " " + date;
}

// The date comes from a dashed header and the time from the line directly below it, which must
// contain BEGIN TOSSER. The header needs four leading dashes, a blank at position 69 or later and
// a slash after that blank. The logs never name the hub, so a matching section counts for the hub
// being scanned.
TEST(PlatinumTransferDates, TosserRunsUnderWideHeaders) {
    // The first five characters give the time. The program name and version after BEGIN TOSSER are
    // not needed for a transfer, as the 06:30 line shows.
    const std::string tosser = "21:05 BEGIN TOSSER, Platinum Xpress Tosser v1.21";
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

// The version is taken from the first tosser line and decides the format flag: 1.2 is still the
// old format, 1.21 already the new one.
TEST(PlatinumTransferDates, VersionTextIsTakenOnce) {
    struct Case {
        const char* version;
        bool newFormat;
    } cases[] = {{"1.2", false}, {"1.21", true}, {"1.3", true}, {"1.1", false}};
    for (const auto& c : cases) {
        ScanWorld ctx = scanContext();
        addHub(ctx, LogType::Platinum, "");
        runScan(
            ctx, Pass::TransferDates,
            {platinumHeader("04/15/96"), std::string("21:05 BEGIN TOSSER, Tosser v") + c.version,
             platinumHeader("04/16/96"), "22:00 BEGIN TOSSER, Tosser v9.9"});
        // The second section names v9.9, so a version read twice would show up here.
        EXPECT_EQ(ctx.scanState.platinumVersionText, c.version);
        // For 1.1 and 1.2 this also proves that v9.9 did not switch the flag on later.
        EXPECT_EQ(ctx.scanState.platinumNewFormat, c.newFormat) << c.version;
    }
}

// ---- ViaMail ------------------------------------------------------------------

std::string viaFrom(const std::string& time, const std::string& who) {
    // The two leading blanks matter: they move From two columns to the right of the place where
    // the table below has it rejected as too early.
    return "  " + time + ":33  From: " + who + " , 3 msgs";
}

// The header gives the date and the first matching From line below it gives the time. Day, month
// and year are read from the end of the header, so a weekday in front is optional, and the day
// must lie between 1 and 31. Inside a section only a line with six dashes is tested as a new
// header. That is why four dashes with 16 Apr leave the date at 960415, while six dashes replace
// it, or cancel the section if their date cannot be read.
TEST(ViamailTransferDates, FirstFromLineOfTheHubUnderADateHeader) {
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

// ---- GOMail -------------------------------------------------------------------

TEST(GomailTransferDates, RunsInWhichTheHubAppears) {
    // Put first in each log below, because the scan checks the GOMail version before it accepts
    // transfers.
    const std::string banner = "GOMail 1.1 92-06-01";
    // A run spans from Started to Finished and counts only if the hub id appears between them, so
    // NET1 after Finished is ignored. Unlike the WILDMail start line, this one must not have a
    // leading blank. Filing a transfer closes the run, which lets the next Started line open a new
    // one even without Finished.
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

// The date in the banner decides: 91-12-01 stops the scan with an error report, 92-06-01 passes.
TEST(GomailTransferDates, BannerMustBeOfA92Release) {
    ScanWorld ctx = scanContext();
    addHub(ctx, LogType::Gomail, "NET1");
    try {
        runScan(ctx, Pass::TransferDates, {"GOMail 1.0 91-12-01", "Started 04/15/96 at 21:05"});
        ADD_FAILURE() << "the run went on";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::ErrorReport);
        EXPECT_EQ(stop.message, "OBSOLETE GOMail version, not supported.");
    }

    // Checked on the first banner of the run only.
    ScanWorld later = scanContext();
    addHub(later, LogType::Gomail, "NET1");
    // The lower-case line is passed over without stopping the scan, so the check waits for the
    // real banner on the second line.
    runScan(later, Pass::TransferDates, {"gomail is not the banner", "GOMail 1.1 92-06-01"});
    EXPECT_TRUE(later.scanState.gomailVersionChecked);
    // The same 91-12-01 banner that stopped the fresh context above goes through, since the flag
    // is already set.
    EXPECT_NO_THROW(runScan(later, Pass::TransferDates, {"GOMail 1.0 91-12-01"}));
}

// ---- wcUUCP -------------------------------------------------------------------

TEST(WcuucpTransferDates, EveryStartingImportLine) {
    // Each matching line is a transfer by itself, without header or hub id, and the words may
    // stand anywhere in the line but in exact case. The date is read only if its first slash is
    // far enough right. In the kept-date case it stands at position 29 in the first line and at 22
    // in the second, so the second takes its own time 10:00 but keeps 960415.
    expectTransfers(
        LogType::Wcuucp,
        {
            {"pm clock", {"x Starting Import  batch on 04/15/96  9:05pm"}, "96041521:05", {960415}},
            {"noon", {"Starting Import  batch on 04/15/96 12:05pm"}, "96041512:05", {960415}},
            {"midnight", {"Starting Import  batch on 04/15/96 12:05am"}, "96041500:05", {960415}},
            {"near miss", {"Starting import  batch on 04/15/96 12:05am"}, "", {}},
            // A slash too early keeps the date text of the line before.
            {"slash too early keeps the date",
             {"Starting Import  batch on 04/15/96  9:05pm", "Starting Import on 04/16/96 10:00am"},
             "96041510:00",
             {960415}},
            {"no date at all", {"Starting Import"}, "", {}},
        });
}

// ---- wcGATE and wcECHO ----------------------------------------------------------

TEST(WcgateTransferDates, VersionFourBannerLines) {
    // A version 4 banner counts as a transfer even when it is an export, but only an import banner
    // has its date and time read. The export of 04/17/96 therefore files 96041521:05 again and its
    // own date never appears. The hour is padded, so 7:30 becomes 07:30.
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

// The same carrying over as for TNET, now through an export banner.
TEST(TransferDates, KeptTextsCarryFromOneHubToTheNext) {
    ScanWorld ctx = scanContext();
    addHub(ctx, LogType::Wcgate, "");
    runScan(ctx, Pass::TransferDates, {"wcGATE v4.0 (Import) 04/15/96 21:05"});
    HubEntry& echo = addHub(ctx, LogType::Wcgate, "");
    // An export banner, here without a date of its own, takes over the texts of the first log.
    runScan(ctx, Pass::TransferDates, {"wcECHO v4.0 (Export)"});
    EXPECT_EQ(echo.lastTransfer, "96041521:05");
}

// The year is the number in the last two characters, so 2005 gives 05 and "Jan 7" gives 07. Text
// that is no number counts as 0, which turns "pr" into 00. An unknown month or a header with
// nothing after the dashes is refused.
TEST(TransferDates, ViamailHeaderDates) {
    struct Case {
        const char* header;
        bool ok;
        // Six digits in the order year, month, day. In the rows that fail it is never compared.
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
        std::string date = "unset";
        EXPECT_EQ(viamailHeaderDate(c.header, date), c.ok) << c.header;
        // After a failure the content of date is left open, so callers must look at the return
        // value first.
        if (c.ok) {
            EXPECT_EQ(date, c.date) << c.header;
        }
    }
}

}  // namespace
}  // namespace kestral::scan
