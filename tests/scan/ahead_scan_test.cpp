// Traffic scans ahead of their turn: a hub whose counts do not depend on the
// hubs before it is taken, and adding what it counted gives what scanning it
// in turn gives; a hub that reads the conference or column left by an earlier
// hub, or whose counts only add up in order, is not taken.
#include "scan/ahead_scan.h"

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "scan/hub_scan.h"
#include "support/scan_fixture.h"

namespace kestral {
namespace {

using testsupport::addHub;
using testsupport::nonZeroCells;
using testsupport::Pass;
using testsupport::runScan;
using testsupport::ScanWorld;
using testsupport::trafficContext;

struct AheadCase {
    const char* name;
    LogType type;
    std::vector<std::string> log;
    bool taken;
};

// A row shows as its name, in a failure's message as in the test's own name.
void PrintTo(const AheadCase& row, std::ostream* out) {
    *out << row.name;
}

// The state an earlier hub left: conference 7, column 2, some counts.
ScanWorld afterAnEarlierHub() {
    ScanWorld world = trafficContext();
    world.results.currentConference = std::int16_t{7};
    world.results.column = 2;
    scan::countImported(testsupport::forScan(world), 2, 7, 5);
    return world;
}

class AheadTraffic : public testing::TestWithParam<AheadCase> {};

TEST_P(AheadTraffic, TakenOnlyWhenItCountsAsInTurn) {
    const AheadCase& row = GetParam();

    ScanWorld inTurn = afterAnEarlierHub();
    addHub(inTurn, row.type, "NET6");
    runScan(inTurn, Pass::Traffic, row.log);

    ScanWorld run = afterAnEarlierHub();
    ScanWorld ahead = trafficContext();
    addHub(ahead, row.type, "NET6");
    scan::startAheadTraffic(ahead.results, run.results.firstLog);
    runScan(ahead, Pass::Traffic, row.log);
    const scan::HubTraffic hub = scan::takeHubTraffic(ahead.results, run.results.firstLog);
    EXPECT_TRUE(nonZeroCells(ahead).empty()) << "the table ahead is left all zero";

    ASSERT_EQ(scan::fitsInTurn(hub, run.results), row.taken);
    if (!row.taken) return;
    scan::addHubTraffic(run.results, hub);
    EXPECT_EQ(nonZeroCells(run), nonZeroCells(inTurn));
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(run.results.dailyTotals[c].in, inTurn.results.dailyTotals[c].in) << c;
        EXPECT_EQ(run.results.dailyTotals[c].out, inTurn.results.dailyTotals[c].out) << c;
    }
    EXPECT_EQ(static_cast<std::int16_t>(run.results.currentConference),
              static_cast<std::int16_t>(inTurn.results.currentConference));
    EXPECT_EQ(static_cast<int>(run.results.column), static_cast<int>(inTurn.results.column));
    EXPECT_EQ(run.results.firstLog.gomail, inTurn.results.firstLog.gomail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AheadTraffic,
    testing::Values(
        AheadCase{"OwnConferencesAndRuns",
                  LogType::Gomail,
                  {"Started 04/14/96 at 03:00", "From - NET6 (1:2/6)", "CONF 3: A  Toss : 4",
                   "Creating packets", "Scanned", "CONF 7: Local  Fwrd : 5", "Finished"},
                  true},
        AheadCase{"NoCountsLeavesTheCarriedValues", LogType::Gomail, {"Nothing today"}, true},
        AheadCase{
            "ConferenceLeftByAnEarlierHub",
            LogType::Gomail,
            {"Started 04/14/96 at 03:00", "From - NET6 (1:2/6)", "CONF : Toss : 4", "Finished"},
            false},
        AheadCase{"NegativeCount",
                  LogType::Tnet,
                  {"Hub name: NET6", "TNET started 04-15-96 01:00", "IMPORT started",
                   "-3 messages into #1", "IMPORT completed successfully"},
                  false}),
    [](const testing::TestParamInfo<AheadCase>& p) { return std::string(p.param.name); });

// On a BBS of many conferences a scan ahead keeps only the rows it counts
// into: it takes what a whole table takes, in conference order, and leaves
// its table empty for the next hub, which takes the same from the same log;
// one that would count into more rows than it was given runs out of memory,
// so that the hub is scanned in its turn.
TEST(AheadTraffic, ASparseTableTakesWhatAWholeTableTakes) {
    const std::vector<std::string> log = {"wcGATE v4.0 starting (IMPORT) 04/15/96 02:00:00",
                                          "  - Imported 5 msgs into 30000",
                                          "  - Imported 3 msgs into 2",
                                          "  - Imported 4 msgs into 9",
                                          "  - Imported 1 msgs into 30000",
                                          "wcGATE Ending"};
    ScanWorld run = trafficContext(32760);
    HubEntry hub;
    hub.logType = LogType::Wcgate;
    auto scanAhead = [&](scan::TrafficTableKind kind, std::size_t mostRows) {
        scan::AheadState ahead = scan::aheadState(testsupport::forScan(run), kind, mostRows);
        std::vector<std::pair<std::int32_t, std::int32_t>> hubs[2];  // conference, in of column 1
        for (auto& rows : hubs) {
            testsupport::OpenLog opened(log);
            scan::startAheadTraffic(ahead.results, run.results.firstLog);
            scan::scanTraffic(scan::forScan(ahead), hub, opened.reader);
            const scan::HubTraffic taken =
                scan::takeHubTraffic(ahead.results, run.results.firstLog);
            EXPECT_TRUE(ahead.results.traffic.sparseRows.empty());
            for (const auto& [conference, cells] : taken.rows)
                rows.emplace_back(conference, cells[0].in);
        }
        EXPECT_EQ(hubs[1], hubs[0]);
        return hubs[0];
    };
    const auto whole = scanAhead(scan::TrafficTableKind::Own, 0);
    EXPECT_EQ(whole,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 3}, {9, 4}, {30000, 6}}));
    EXPECT_EQ(scanAhead(scan::TrafficTableKind::Sparse, 3), whole);
    EXPECT_THROW(scanAhead(scan::TrafficTableKind::Sparse, 2), std::bad_alloc);
}

}  // namespace
}  // namespace kestral
