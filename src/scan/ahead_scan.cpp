/*
 * Gathers a hub's traffic in a state apart from the run's, so that it can be scanned before its
 * turn and added later. aheadState builds that state, forScan presents it as a scan's context, and
 * startAheadTraffic clears its totals before a hub. Afterwards takeHubTraffic moves the figures
 * out and empties the table's rows for the next hub. fitsInTurn then tells whether what the hub
 * assumed of the run holds, which addHubTraffic relies on. Hubs are added in order, because
 * first-log flags and carried values pass from one to the next.
 */
#include "scan/ahead_scan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>

#include "scan/mail_tools.h"
#include "scan/traffic_table.h"

namespace kestral::scan {

namespace {

bool anyCount(const std::array<TrafficCell, 4>& cells) {
    for (const auto& cell : cells)
        if (cell.in != 0 || cell.out != 0) return true;
    return false;
}

// The date and time texts a tool's transfer-date reader keeps for the run,
// as the mail-tool table names them (nullptr for none).
std::array<std::string ScanState::*, 2> keptTexts(LogType type) {
    const MailTool* tool = mailTool(type);
    if (tool == nullptr) return {nullptr, nullptr};
    return {tool->keptTexts.date, tool->keptTexts.time};
}

// A value the hub never learned leaves the run's alone: with the run at conference 5, a hub that
// knows none keeps 5, and one that ended at 12 makes it 12.
template <typename T>
void leaveCarried(CarriedValue<T>& into, const CarriedValue<T>& from) {
    if (from.known) into = from.value;
}

}  // namespace

AheadState aheadState(const ScanContext& run, TrafficTableKind table, std::size_t mostSparseRows) {
    AheadState ahead;
    ahead.host.drives = run.host.drives;
    ahead.results.columnDate = run.results.columnDate;
    ahead.results.traffic.maxConference = run.results.traffic.maxConference;
    if (table == TrafficTableKind::Own)
        createTrafficTable(ahead.results.traffic, run.results.traffic.maxConference);
    if (table == TrafficTableKind::Sparse) {
        TrafficTable& traffic = ahead.results.traffic;
        traffic.kept = TrafficRows::CountedInto;
        // A row's place is kept in 16 bits.
        traffic.mostSparseRows =
            std::min<std::size_t>(mostSparseRows, std::numeric_limits<std::uint16_t>::max());
        // One entry for each conference from 0 to the highest, 0 meaning that it has no row yet: a
        // highest of 10 gives 11 entries, and a negative one is taken as 0 and gives 1.
        traffic.sparseRowOf.assign(
            static_cast<std::size_t>(std::max<std::int32_t>(traffic.maxConference, 0)) + 1, 0);
    }
    ahead.scanState = run.scanState;
    // This and makewild are pointers to what the run uses, not copies, so that must outlive the
    // ahead state: forScan dereferences both.
    ahead.exclude = &run.exclude;
    ahead.confdescFileName = run.confdescFileName;
    ahead.makewild = &run.makewild;
    return ahead;
}

ScanContext forScan(AheadState& ahead) {
    return ScanContext{ahead.host,     ahead.results,          ahead.scanState,
                       *ahead.exclude, ahead.confdescFileName, *ahead.makewild};
}

void assumeEarlierHubs(ScanState& state, LogType type) {
    const MailTool* tool = mailTool(type);
    if (tool != nullptr && tool->assumeCarriedState != nullptr) tool->assumeCarriedState(state);
}

// A tool without such a check, or a log type without a tool, counts as holding.
bool earlierHubsLeftAssumed(const ScanState& run, LogType type) {
    const MailTool* tool = mailTool(type);
    return tool == nullptr || tool->carriedStateHolds == nullptr || tool->carriedStateHolds(run);
}

// Marks the texts so that takeToolScanState can tell one the scan has set from one it never
// reached; without the mark, a stale copy would overwrite the run's newer text.
void forgetKeptTexts(ScanState& state, LogType type) {
    for (std::string ScanState::*text : keptTexts(type))
        if (text != nullptr) (state.*text).assign(kUnknownKeptText);
}

void takeToolScanState(ScanState& into, const ScanState& from, LogType type) {
    for (std::string ScanState::*text : keptTexts(type))
        if (text != nullptr && from.*text != kUnknownKeptText) into.*text = from.*text;
    const MailTool* tool = mailTool(type);
    if (tool != nullptr && tool->takeCarriedState != nullptr) tool->takeCarriedState(into, from);
}

// A zero is an empty place, not a date, and is passed over.
void takeLatestDates(std::array<std::int32_t, 4>& into, const std::array<std::int32_t, 4>& found) {
    // The four latest of all dates are the four latest of each part's four.
    for (const std::int32_t date : found)
        if (date != 0) fileTransferDate(into, date);
}

// The table's rows are not cleared here: takeHubTraffic has emptied them after the hub before. The
// conference and column start as unknown, so that a hub which needs them before setting them is
// turned down by fitsInTurn.
void startAheadTraffic(ScanResults& ahead, const FirstLogFlags& expected) {
    ahead.dailyTotals = {};
    ahead.autoResponseCounts = {};
    ahead.forwardedCounts = {};
    ahead.autoResponseSeen = ahead.forwardedSeen = false;
    ahead.firstLog = expected;
    ahead.currentConference = CarriedValue<std::int16_t>{0, false, false};
    ahead.column = CarriedValue<int>{0, false, false};
    ahead.countsNeedOrder = false;
    ahead.countHeld = false;
}

// Takes the same expected flags that startAheadTraffic was given, since fitsInTurn compares them
// with the run's. Only rows with a count are kept: traffic in conferences 3 and 7 alone gives two
// rows, however large the table.
HubTraffic takeHubTraffic(ScanResults& ahead, const FirstLogFlags& expected) {
    HubTraffic hub;
    hub.firstLogBefore = expected;
    auto& rows = ahead.traffic.rows;
    for (std::size_t c = 0; c < rows.size(); ++c) {
        if (!anyCount(rows[c])) continue;
        hub.rows.emplace_back(static_cast<std::int32_t>(c), rows[c]);
        rows[c] = {};
    }
    // A sparse table's rows in conference order, as a whole table gives them.
    const std::size_t dense = hub.rows.size();
    for (const auto& [conference, cells] : ahead.traffic.sparseRows) {
        // Only the entries in use are put back to 0, which spares clearing the whole index after
        // each hub.
        ahead.traffic.sparseRowOf[static_cast<std::size_t>(conference)] = 0;
        if (anyCount(cells)) hub.rows.emplace_back(conference, cells);
    }
    // Rows from the whole table already stand in conference order, so the sort starts after them.
    std::sort(hub.rows.begin() + static_cast<std::ptrdiff_t>(dense), hub.rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    ahead.traffic.sparseRows.clear();
    hub.dailyTotals = ahead.dailyTotals;
    hub.autoResponseCounts = ahead.autoResponseCounts;
    hub.forwardedCounts = ahead.forwardedCounts;
    hub.autoResponseSeen = ahead.autoResponseSeen;
    hub.forwardedSeen = ahead.forwardedSeen;
    hub.firstLogAfter = ahead.firstLog;
    hub.currentConference = ahead.currentConference;
    hub.column = ahead.column;
    hub.countsNeedOrder = ahead.countsNeedOrder;
    hub.countHeld = ahead.countHeld;
    return hub;
}

// To be asked when every earlier hub has been added, as results.firstLog is only then what this
// hub would have met in its turn. False means its figures may depend on something it did not know.
bool fitsInTurn(const HubTraffic& hub, const ScanResults& results) {
    return !hub.currentConference.readWhileUnknown && !hub.column.readWhileUnknown &&
           !hub.countsNeedOrder && !hub.countHeld && hub.firstLogBefore == results.firstLog;
}

// Expects a hub that fitsInTurn accepted, and a table in results with a row for each of the hub's
// conferences, which index it directly.
void addHubTraffic(ScanResults& results, const HubTraffic& hub) {
    // Every count of the hub was positive and none reached a 32-bit end, so
    // adding its sums gives what adding its counts one by one would; a sum
    // held at the top with the hubs' before it is noted as the count by count
    // adding notes it, so the sysop is told the figure is short.
    auto add = [&results](std::int32_t& counter, std::int64_t amount) {
        if (!addHeld(counter, amount)) results.countHeld = results.countsNeedOrder = true;
    };
    for (const auto& [conference, cells] : hub.rows) {
        auto& row = results.traffic.rows[static_cast<std::size_t>(conference)];
        for (std::size_t c = 0; c < 4; ++c) {
            add(row[c].in, cells[c].in);
            add(row[c].out, cells[c].out);
        }
    }
    for (std::size_t c = 0; c < 4; ++c) {
        add(results.dailyTotals[c].in, hub.dailyTotals[c].in);
        add(results.dailyTotals[c].out, hub.dailyTotals[c].out);
        add(results.autoResponseCounts[c], hub.autoResponseCounts[c]);
        add(results.forwardedCounts[c], hub.forwardedCounts[c]);
    }
    results.autoResponseSeen = results.autoResponseSeen || hub.autoResponseSeen;
    results.forwardedSeen = results.forwardedSeen || hub.forwardedSeen;
    // Replaced, not merged: the hub started from flags equal to the run's, so those it ended with
    // already include them.
    results.firstLog = hub.firstLogAfter;
    leaveCarried(results.currentConference, hub.currentConference);
    leaveCarried(results.column, hub.column);
}

}  // namespace kestral::scan
