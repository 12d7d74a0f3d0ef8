// The two passes over the hubs' logs: first the transfer dates, from which the
// four column dates are made, then the message traffic of those dates.
#include <string>

#include "console/screen.h"
#include "driver/phases.h"
#include "platform/host.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"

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

bool logExists(const RunContext& ctx, const HubEntry& hub) {
    return platform::countFiles(ctx.host.drives, hub.logFileName) > 0;
}

}  // namespace

void runLogPasses(RunContext& ctx) {
    const std::string transferText = phaseText(ctx, "Scanning log", " for transfer dates");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTransferRow, transferText);
    for (HubEntry& hub : ctx.config.hubs) {
        if (!logExists(ctx, hub)) {
            console::clearRows(ctx.console, kMissingRow, kMissingRow);
            console::showStatus(ctx.console, kMissingRow, missingText(hub));
            console::pause(ctx.console, 1);
            continue;
        }
        scan::scanTransferDates(forScan(ctx), hub);
    }
    console::showPhase(ctx.console, console::PhaseStage::Done, kTransferRow, transferText);
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(ctx.results.latestDates[c]);

    const std::string trafficText = phaseText(ctx, "Reading log", " for message traffic");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTrafficRow, trafficText);
    ctx.results.firstLog = scan::everyFirstLog();
    for (const HubEntry& hub : ctx.config.hubs) {
        if (!logExists(ctx, hub)) {
            // The row may still hold a longer message of the first pass.
            console::clearRows(ctx.console, kMissingRow, kMissingRow);
            console::showStatus(ctx.console, kMissingRow, missingText(hub));
            continue;
        }
        scan::scanTraffic(forScan(ctx), hub);
    }
    console::showPhase(ctx.console, console::PhaseStage::Done, kTrafficRow, trafficText);
    for (auto& date : ctx.results.columnDate) date = scan::columnDateSecondForm(date);
}

}  // namespace kestral::driver
