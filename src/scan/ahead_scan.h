#pragma once
// Hub scans made on a worker ahead of their turn, each on state of its own,
// and what the run takes from them in hub order: the transfer dates and the
// tool's run-wide state after a transfer-date scan, the counts and the
// carried values after a traffic scan. A traffic scan whose counts could
// depend on the hubs before it is not taken; the driver scans that hub again
// in its turn.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/host_state.h"
#include "scan/scan_context.h"
#include "scan/scan_state.h"
#include "shared/conference_set.h"
#include "shared/log_type.h"
#include "shared/makewild_info.h"
#include "shared/scan_results.h"

namespace kestral::scan {

// The state a scan ahead of its turn works on: results, run-wide scanner
// state and host of its own, the run's exclude set and limits (only read).
struct AheadState {
    platform::HostState host;
    ScanResults results;
    ScanState scanState;
    const ConferenceSet* exclude = nullptr;
    std::string confdescFileName;
    const MakewildInfo* makewild = nullptr;
};

// Whether the state gets a traffic table of its own: none, one of the run's
// size, or one that keeps at most mostSparseRows rows, those counted into.
enum class TrafficTableKind { None, Own, Sparse };

// State for scans ahead, from the run's: its drives, column dates, scanner
// state, exclude set and limits; results otherwise empty.
AheadState aheadState(const ScanContext& run, TrafficTableKind table,
                      std::size_t mostSparseRows = 0);

ScanContext forScan(AheadState& ahead);

// For a hub scanned ahead of the earlier hubs of its tool: the run-wide
// state (other than kept texts) its scan starts on, and whether the earlier
// hubs, as scanned, left the run that state; when not, the hub is scanned
// again in its turn.
void assumeEarlierHubs(ScanState& state, LogType type);
bool earlierHubsLeftAssumed(const ScanState& run, LogType type);

// Makes the kept texts of a tool unknown, for a scan ahead of its earlier
// hubs; a transfer recorded with one still unknown sets unknownTextUsed.
void forgetKeptTexts(ScanState& state, LogType type);

// The run-wide state of the transfer-date scanner of a log type, taken from
// state that scanned that type's hubs; a text still unknown is left as the
// run holds it.
void takeToolScanState(ScanState& into, const ScanState& from, LogType type);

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
    bool countHeld = false;
};

// Readies results ahead for the next hub: counts zero (the table as left by
// takeHubTraffic), the carried values unknown, the first-log flags those the
// hub is expected to find.
void startAheadTraffic(ScanResults& ahead, const FirstLogFlags& expected);

// Moves what the scan added out of the results ahead, leaving their table
// all zero again; expected is what startAheadTraffic was given.
HubTraffic takeHubTraffic(ScanResults& ahead, const FirstLogFlags& expected);

// Whether the counts of a hub scanned ahead are those its scan in turn, on
// the run's results as they stand, would give: it read no carried value
// before setting it, had only counts that add in any order (none held at a
// 32-bit end, whose warning the scan in turn gives), and found the first-log
// flags the run holds.
bool fitsInTurn(const HubTraffic& hub, const ScanResults& results);

// Adds a hub's counts to the run's results and leaves its carried values.
void addHubTraffic(ScanResults& results, const HubTraffic& hub);

}  // namespace kestral::scan
