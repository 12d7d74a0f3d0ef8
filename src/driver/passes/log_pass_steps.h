#pragma once
// The steps both ways of running the log passes share: the phase texts and
// rows, the hubs' logs opened once for both passes, a missing log shown, a
// hub's scan in its turn, and the warnings at the end of a scan and of the
// passes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run/run_context.h"
#include "platform/text/line_reader.h"

namespace kestral::driver {

inline constexpr int kTransferRow = 9, kMissingRow = 10, kTrafficRow = 11;

// The passes' status rows and what comes between them: the column dates
// made from the four latest dates and the first-log flags set before the
// traffic pass, the column dates made mm-dd-yy after it.
void startTransferPass(RunContext& ctx);
void endTransferPass(RunContext& ctx);
void startTrafficPass(RunContext& ctx);
void endTrafficPass(RunContext& ctx);

bool logExists(const RunContext& ctx, const HubEntry& hub);

// The hubs' logs, each opened once for both passes; closed however the
// passes end. A log that is missing, or that no scan reads, has no open file.
// A worker opens and reads only the logs of its own hubs.
struct OpenLogs {
    std::vector<platform::LineReader> readers;
    std::vector<char> open;     // per hub, a char each, so workers may set their own
    std::vector<char> missing;  // the first pass found no log
    // The logs already warned of for a held count: a log that two hubs share
    // is named once.
    std::vector<std::string> heldWarned;
    explicit OpenLogs(std::size_t hubCount);
    ~OpenLogs();
    OpenLogs(const OpenLogs&) = delete;
    OpenLogs& operator=(const OpenLogs&) = delete;
};

// Opens a hub's log for both passes; a failure stops the run.
void openLog(const platform::DriveMap& drives, const HubEntry& hub, OpenLogs& logs,
             std::size_t index);

// Back to the first line of an open log; a failure stops the run.
void rewindLog(platform::LineReader& log);

// The same for the traffic pass: from now on the log's index, built by the
// transfer-date pass's reads, lets the scan pass over stretches without runs
// of the columns' dates.
void rewindForTraffic(platform::LineReader& log);

// The missing-log row of each pass.
void showMissingInTransferPass(RunContext& ctx, const HubEntry& hub);
void showMissingInTrafficPass(RunContext& ctx, const HubEntry& hub);

// The transfer-date scan of a hub in its turn, its log opened now or, when a
// worker opened it already, read again from its start.
void transferScanInTurn(RunContext& ctx, OpenLogs& logs, std::size_t index);

// The end of a hub's traffic scan: its log closed and its buffer given back,
// and the warning of a count held at its end.
void endTrafficScan(RunContext& ctx, OpenLogs& logs, std::size_t index);

// Which hubs' logs the first pass did not find, kept in ctx.missingLogs.
void keepMissingLogs(RunContext& ctx, const OpenLogs& logs);

// Plain mode, when no hub's log was there: the warning on standard error.
void warnWhenNoLogFound(RunContext& ctx, const OpenLogs& logs);

}  // namespace kestral::driver
