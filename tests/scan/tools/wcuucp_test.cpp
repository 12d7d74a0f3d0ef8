#include "scan/tools/wcuucp.h"

#include "scan/hub_scan.h"
#include "scan/tools/tool_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::currentHub;
using testsupport::forScan;
using testsupport::ScanWorld;

using testsupport::Cell;
using testsupport::expectTransfers;
using testsupport::nonZeroCells;
using testsupport::OpenLog;
using testsupport::trafficContext;

// Conference names as CONFDESC.DAT gives them, 0 to 10.
const std::vector<std::string> kNames = {
    "Main Board", "Local", "UUCP News", "Local", "comp.lang.c", "Fido Chat", "Ab",
    "Dup",        "Dup",   "",          "",
};

TEST(ConferenceByName, FullNameOrShortNameLowestNumberWins) {
    const ConferenceNameIndex index = indexConferenceNames(kNames, 8);
    struct Case {
        std::string line;
        int conference;
    } cases[] = {
        {"into conference Local", 1},  // 1 and 3 share the name
        {"into conference    Main Board   ", 0},
        {"into conference Fido Chat (the chat area)", 5},
        {"into conference Fido Chat(x)", 5},
        {"into conference Ab (x)", -1},  // "(" at position 4: no short name
        {"into conference Ab", 6},
        {"into conference local", -1},  // names match in their case
        {"into conference Nowhere", -1},
        {"into conference Dup", 7},
        {"into conference:comp.lang.c", 4},  // the character after "ference" is skipped
        {"into conferenceXUUCP News (alt)", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conferenceByName(index, c.line, c.line.find("ference") + 1), c.conference)
            << c.line;
}

// A line whose full name and short name both name a conference counts for
// the lower of the two numbers, whichever of the names gives it.
TEST(ConferenceByName, TheShortNameOfALowerConferenceWins) {
    const std::vector<std::string> names = {
        "Main", "Chit Chat (Fido)", "Chit Chat", "Chat Room", "Chat Room (Fido)", "Tech Talk", "",
    };
    const ConferenceNameIndex index = indexConferenceNames(names, 6);
    struct Case {
        std::string line;
        int conference;
    } cases[] = {
        {"into conference Chit Chat (Fido)", 1},  // the full name's conference is lower
        {"into conference Chat Room (Fido)", 3},  // the short name's conference is lower
        {"into conference Tech Talk (Fido)", 5},  // only the short name names one
        {"into conference Chat Room", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conferenceByName(index, c.line, c.line.find("ference") + 1), c.conference)
            << c.line;
}

TEST(ConferenceByName, SearchStopsAtTheHighestStoredNumber) {
    std::vector<std::string> names = kNames;
    names[9] = "Late";
    EXPECT_EQ(conferenceByName(indexConferenceNames(names, 8), "conference Late", 4), -1);
    EXPECT_EQ(conferenceByName(indexConferenceNames(names, 9), "conference Late", 4), 9);
    // The table's end bounds the search even when more was stored before.
    EXPECT_EQ(conferenceByName(indexConferenceNames(names, 500), "conference Late", 4), 9);
}

const std::vector<std::string> kUucpLog = {
    "04/15/96 00:59:00 wcUUCP *Starting Import: no blank before",
    "  * Imported 50 messages into conference Local",
    "04/15/96 01:00:00 wcUUCP Starting Import",
    "  * Imported 12 messages into conference Local",
    "  * Imported 3 messages into conference Fido Chat (the chat area)",
    "  * Imported 2 messages into conference Nowhere",
    "  * Imported 4 messages into conference   Main Board",
    "  * Imported 7 messages into conference local",
    "  * Imported 9 messages",  // names no conference
    "  Imported 5 messages into conference Local",
    "04/15/96 01:00:02 wcUUCP Import Ending",
    "04/15/96 02:00:00 wcUUCP Starting Export",
    "  - Exported: 6 messages from conference Local",
    "    Exported: 2 messages from conference Dup",
    "  -Exported: 9 messages from conference Local",  // no blank after the dash
    "  - Exported: 3 messages from Local",            // no "ference"
    "04/15/96 02:00:05 wcUUCP Export Ending",
    "04/14/96 03:00:00 wcUUCP Starting Import",
    "  * Imported 1 messages into conference Local",
    "04/14/96 03:10:00 Import Ending, Starting Export",
    "  - Exported: 5 messages from conference Fido Chat",
    "04/14/96 03:20:00 wcUUCP Export Ending",
    "04/01/96 04:00:00 wcUUCP Starting Import",  // no column date
    "  * Imported 8 messages into conference Local",
    "04/01/96 04:00:05 wcUUCP Import Ending",
    "04/13/96 05:00:00 wcUUCP Starting Import",  // runs to the end of the log
    "  * Imported 2 messages into conference Local",
};

TEST(WcuucpTraffic, ImportAndExportRunsByConferenceName) {
    ScanWorld ctx = trafficContext();
    OpenLog log(kUucpLog);
    ctx.scanState.wcuucpNames = kNames;
    ctx.scanState.highestStoredConference = 10;
    scanWcuucpTraffic(forScan(ctx), currentHub(ctx), log.reader);
    EXPECT_EQ(nonZeroCells(ctx), (std::vector<Cell>{
                                     {0, 1, 4, 0},
                                     {1, 1, 12, 6},
                                     {1, 2, 1, 0},
                                     {1, 3, 2, 0},
                                     {5, 1, 3, 0},
                                     {5, 2, 0, 5},
                                     {7, 1, 0, 2},
                                 }));
    EXPECT_EQ(ctx.results.currentConference, 1);
}

// A BBS at C:\WC with CONFDESC.DAT and the log C:\WC\UUCP.LOG as hub 1.
struct WcuucpBbs {
    testsupport::BbsTree tree{"wcuucp"};
    ScanWorld ctx;

    explicit WcuucpBbs(std::int32_t maxConference) : ctx(trafficContext(maxConference)) {
        // A version 4 file: records as long as its 30 file areas make them.
        tree.write("WC/CONFDESC.DAT",
                   testsupport::confdescBytes(kNames, testsupport::confdescRecordSize(4, 30)));
        tree.write("WC/UUCP.LOG", testsupport::dosLines(kUucpLog));
        ctx.host.drives.hostRoot[2] = tree.root.string();
        ctx.makewild.packageVersion = 4;
        ctx.makewild.maxFileAreas = 30;
        ctx.confdescFileName = "C:\\WC\\CONFDESC.DAT";
        HubEntry hub;
        hub.logFileName = "C:\\WC\\UUCP.LOG";
        hub.logType = LogType::Wcuucp;
        ctx.config.hubs.push_back(hub);
    }
    // The traffic scan of the hub's log, opened as the run driver opens it.
    void scan() {
        platform::LineReader log;
        platform::openText(ctx.host.drives, ctx.config.hubs[0].logFileName, log);
        try {
            scanTraffic(forScan(ctx), ctx.config.hubs[0], log);
        } catch (...) {
            platform::closeLines(log);
            throw;
        }
        platform::closeLines(log);
    }
};

TEST(WcuucpTraffic, LoadsTheNamesAndScansTheHubsLog) {
    WcuucpBbs bbs(998);
    bbs.scan();
    EXPECT_EQ(bbs.ctx.scanState.highestStoredConference, 10);
    EXPECT_EQ(bbs.ctx.results.traffic.rows[1][0].in, 12);
    EXPECT_EQ(bbs.ctx.results.traffic.rows[7][0].out, 2);
    EXPECT_EQ(bbs.ctx.results.dailyTotals[0].in, 19);
    // A second wcUUCP hub counts its log again by the names read for the
    // first: CONFDESC.DAT is read once a run, so its going now changes nothing.
    std::filesystem::remove(bbs.tree.path("WC/CONFDESC.DAT"));
    bbs.scan();
    EXPECT_EQ(bbs.ctx.results.traffic.rows[1][0].in, 24);
}

// The highest conference stored in the name table is kept for the run: a
// later load raises it, never lowers it.
TEST(WcuucpTraffic, HighestStoredConferenceIsOnlyEverRaised) {
    for (const int before : {7, 20}) {
        WcuucpBbs bbs(998);
        bbs.ctx.scanState.highestStoredConference = before;
        prepareWcuucpTraffic(forScan(bbs.ctx));
        EXPECT_EQ(bbs.ctx.scanState.highestStoredConference, std::max(before, 10)) << before;
        EXPECT_EQ(bbs.ctx.scanState.wcuucpNames.size(), 999u);
    }
}

TEST(WcuucpTraffic, MoreThan998ConferencesEndsTheRun) {
    for (const std::int32_t maxConference : {999, 1200}) {
        WcuucpBbs bbs(maxConference);
        try {
            bbs.scan();
            ADD_FAILURE() << "no stop for " << maxConference;
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, StopKind::ErrorReport);
            EXPECT_EQ(stop.errorNumber, ErrorNumber::None);
            EXPECT_EQ(stop.message, "Unable to handle wcUUCP on a system with " +
                                        std::to_string(maxConference) + " conferences.");
        }
        EXPECT_TRUE(nonZeroCells(bbs.ctx).empty());
    }
}

// ---- wcUUCP -------------------------------------------------------------------

TEST(WcuucpTransferDates, EveryStartingImportLine) {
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

}  // namespace
}  // namespace kestral::scan
