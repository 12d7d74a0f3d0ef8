// The two passes over the hubs' logs: first the transfer dates, from which the
// four column dates are made, then the message traffic of those dates.
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/warnings.h"
#include "driver/phases.h"
#include "platform/host.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"

namespace kestral::driver {

namespace {

constexpr int kTransferRow = 9, kMissingRow = 10, kTrafficRow = 11;

// "log" or "logs" by the number of hubs.
std::string phaseText(const RunContext& ctx, std::string_view before, std::string_view after) {
    std::string text(before);
    if (ctx.config.hubs.size() > 1) text += 's';
    text += after;
    return text;
}

std::string missingText(const HubEntry& hub) {
    return hub.logFileName + " not found - skipping.";
}

// A figure of the bulletins is short: one line names the log it came from.
std::string heldCountWarning(const HubEntry& hub) {
    return "kestral: " + hub.logFileName + ": a count beyond 2,147,483,647 was held at that value";
}

bool logExists(const RunContext& ctx, const HubEntry& hub) {
    return platform::countFiles(ctx.host.drives, hub.logFileName) > 0;
}

// The hubs' logs, each opened once for both passes, so that a log replaced or
// removed between them is still read as the first pass found it; closed
// however the passes end. A log that is missing, or that no scan reads, has
// no open file.
struct OpenLogs {
    std::vector<platform::LineReader> readers;
    std::vector<bool> open;
    explicit OpenLogs(std::size_t hubCount) : readers(hubCount), open(hubCount, false) {}
    ~OpenLogs() {
        for (auto& reader : readers) platform::closeLines(reader);
    }
    OpenLogs(const OpenLogs&) = delete;
    OpenLogs& operator=(const OpenLogs&) = delete;
};

}  // namespace

void runLogPasses(RunContext& ctx) {
    std::vector<HubEntry>& hubs = ctx.config.hubs;
    OpenLogs logs(hubs.size());
    std::vector<bool> missing(hubs.size(), false);

    const std::string transferText = phaseText(ctx, "Scanning log", " for transfer dates");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTransferRow, transferText);
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        HubEntry& hub = hubs[index];
        if (!logExists(ctx, hub)) {
            missing[index] = true;
            console::clearRows(ctx.console, kMissingRow, kMissingRow);
            console::showStatus(ctx.console, kMissingRow, missingText(hub));
            console::pause(ctx.console, 1);
            continue;
        }
        if (!scan::hubLogIsRead(hub)) continue;
        platform::openText(ctx.host.drives, hub.logFileName, logs.readers[index]);
        logs.open[index] = true;
        scan::scanTransferDates(forScan(ctx), hub, logs.readers[index]);
        // The buffer is not needed again until the traffic pass.
        platform::setAsideLines(logs.readers[index]);
    }
    console::showPhase(ctx.console, console::PhaseStage::Done, kTransferRow, transferText);
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(ctx.results.latestDates[c]);

    const std::string trafficText = phaseText(ctx, "Reading log", " for message traffic");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTrafficRow, trafficText);
    ctx.results.firstLog = scan::everyFirstLog();
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        const HubEntry& hub = hubs[index];
        if (missing[index]) {
            // The row may still hold a longer message of the first pass.
            console::clearRows(ctx.console, kMissingRow, kMissingRow);
            console::showStatus(ctx.console, kMissingRow, missingText(hub));
            continue;
        }
        if (!logs.open[index]) continue;
        platform::LineReader& log = logs.readers[index];
        if (const int err = platform::rewindLines(log); err != 0)
            stopWithError(platform::errorNumberOfErrno(err));
        ctx.results.countHeld = false;
        scan::scanTraffic(forScan(ctx), hub, log);
        platform::closeLines(log);
        logs.open[index] = false;
        if (ctx.results.countHeld) console::warn(ctx.console, heldCountWarning(hub));
    }
    console::showPhase(ctx.console, console::PhaseStage::Done, kTrafficRow, trafficText);
    for (auto& date : ctx.results.columnDate) date = scan::columnDateSecondForm(date);
}

}  // namespace kestral::driver
