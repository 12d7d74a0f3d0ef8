#pragma once
// Hub scans made on a worker ahead of their turn, each on a context of its
// own, and what the run takes from them in hub order: the transfer dates and
// the tool's run-wide state after a transfer-date scan, the counts and the
// carried values after a traffic scan. A traffic scan whose counts could
// depend on the hubs before it is not taken; the driver scans that hub again
// in its turn.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "shared/run_context.h"

namespace kestral::scan {

// A context for scans ahead of their turn: the configuration, limits, drives,
// column dates and scanners' run-wide state of ctx, results otherwise empty;
// with a traffic table of ctx's size when withTable is TrafficTableKind::Own.
enum class TrafficTableKind { None, Own };
RunContext aheadContext(const RunContext& ctx, TrafficTableKind table);

// The run-wide state of the transfer-date scanner of a log type, taken from
// a context that scanned that type's hubs.
void takeToolScanState(scan::ScanState& into, const scan::ScanState& from, LogType type);

// Files four latest dates found ahead into the run's.
void takeLatestDates(std::array<std::int32_t, 4>& into, const std::array<std::int32_t, 4>& found);

// What one hub's traffic scan ahead of its turn added and left.
struct HubTraffic {
    std::vector<std::pair<std::int32_t, std::array<TrafficCell, 4>>> rows;  // conference, cells
    std::array<DailyTotal, 4> dailyTotals{};
    std::array<std::int32_t, 4> autoResponseCounts{};
    std::array<std::int32_t, 4> forwardedCounts{};
    bool autoResponseSeen = false;
    bool forwardedSeen = false;
    FirstLogFlags firstLogBefore, firstLogAfter;
    CarriedValue<std::int16_t> currentConference;
    CarriedValue<int> column;
    bool countsNeedOrder = false;
};

// Readies an ahead context's results for the next hub: counts zero (the
// table as left by takeHubTraffic), the carried values unknown, the first-log
// flags those the hub is expected to find.
void startAheadTraffic(ScanResults& ahead, const FirstLogFlags& expected);

// Moves what the scan added out of the ahead context's results, leaving its
// table all zero again; expected is what startAheadTraffic was given.
HubTraffic takeHubTraffic(ScanResults& ahead, const FirstLogFlags& expected);

// Whether the counts of a hub scanned ahead are those its scan in turn, on
// the run's results as they stand, would give: it read no carried value
// before setting it, had only counts that add in any order, and found the
// first-log flags the run holds.
bool fitsInTurn(const HubTraffic& hub, const ScanResults& results);

// Adds a hub's counts to the run's results and leaves its carried values.
void addHubTraffic(ScanResults& results, const HubTraffic& hub);

}  // namespace kestral::scan
