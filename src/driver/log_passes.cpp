// The two passes over the hubs' logs: first the transfer dates, from which the
// four column dates are made, then the message traffic of those dates.
#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/warnings.h"
#include "driver/drive_words.h"
#include "driver/phases.h"
#include "platform/host.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"
#include "shared/text.h"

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

// The drive a log name is on: its letter, else the current drive.
char driveOfName(const RunContext& ctx, std::string_view dosName) {
    if (dosName.size() >= 2 && dosName[1] == ':') return upperAscii(dosName[0]);
    return platform::currentDrive(ctx.host.drives);
}

// Plain mode, when no hub's log was there: one line on standard error that
// points at the drive map, the likeliest cause.
std::string noLogFoundWarning(const RunContext& ctx) {
    const auto& hubs = ctx.config.hubs;
    std::string drives;
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        const char drive = driveOfName(ctx, hubs[i].logFileName);
        bool named = false;
        for (std::size_t j = 0; j < i; ++j)
            named = named || driveOfName(ctx, hubs[j].logFileName) == drive;
        if (named) continue;
        if (!drives.empty()) drives += ", ";
        drives += driveInWords(platform::drivesOf(ctx.host.drives), drive);
    }
    return "kestral: " + noLogFoundWords(hubs.size()) + "; " + drives + "; run kestral --check";
}

// Both passes. With records (the configuration test), a hub whose scan stops
// is noted and left out of what follows, and each hub's own latest dates are
// kept; without, a stop ends the run.
void runPasses(RunContext& ctx, std::vector<HubPassRecord>* records) {
    std::vector<HubEntry>& hubs = ctx.config.hubs;
    OpenLogs logs(hubs.size());
    std::vector<bool> missing(hubs.size(), false);
    if (records) records->assign(hubs.size(), HubPassRecord{});
    // One hub's step of a pass: as it is, or, with records, with its stop kept.
    auto step = [&](std::size_t index, auto&& scan) {
        if (!records) {
            scan();
            return;
        }
        HubPassRecord& record = (*records)[index];
        if (record.stop) return;
        try {
            scan();
        } catch (const RunStop& stop) {
            record.stop = stop;
            platform::closeLines(logs.readers[index]);
            logs.open[index] = false;
        }
    };

    const std::string transferText = phaseText(ctx, "Scanning log", " for transfer dates");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTransferRow, transferText);
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        HubEntry& hub = hubs[index];
        step(index, [&] {
            if (!logExists(ctx, hub)) {
                missing[index] = true;
                console::clearRows(ctx.console, kMissingRow, kMissingRow);
                console::showStatus(ctx.console, kMissingRow, missingText(hub));
                console::pause(ctx.console, 1);
                return;
            }
            if (records) (*records)[index].logFound = true;
            if (!scan::hubLogIsRead(hub)) return;
            platform::openText(ctx.host.drives, hub.logFileName, logs.readers[index]);
            logs.open[index] = true;
            if (!records) {
                scan::scanTransferDates(forScan(ctx), hub, logs.readers[index]);
            } else {
                // The hub's own dates first, then filed among the others':
                // the four latest of all logs are the same either way.
                HubPassRecord& record = (*records)[index];
                const auto others = ctx.results.latestDates;
                ctx.results.latestDates = {};
                try {
                    scan::scanTransferDates(forScan(ctx), hub, logs.readers[index]);
                } catch (const RunStop&) {
                    ctx.results.latestDates = others;
                    throw;
                }
                record.latestDates = ctx.results.latestDates;
                ctx.results.latestDates = others;
                for (std::int32_t date : record.latestDates)
                    if (date != 0)
                        scan::recordTransferDate(forScan(ctx), scan::columnDateFirstForm(date));
            }
            // The buffer is not needed again until the traffic pass.
            platform::setAsideLines(logs.readers[index]);
        });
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
        step(index, [&] {
            platform::LineReader& log = logs.readers[index];
            if (const int err = platform::rewindLines(log); err != 0)
                stopWithError(platform::errorNumberOfErrno(err));
            ctx.results.countHeld = false;
            scan::scanTraffic(forScan(ctx), hub, log);
            platform::closeLines(log);
            logs.open[index] = false;
            if (ctx.results.countHeld) console::warn(ctx.console, heldCountWarning(hub));
        });
    }
    console::showPhase(ctx.console, console::PhaseStage::Done, kTrafficRow, trafficText);
    for (auto& date : ctx.results.columnDate) date = scan::columnDateSecondForm(date);

    const bool noLogFound = std::all_of(missing.begin(), missing.end(), [](bool m) { return m; });
    if (!hubs.empty() && noLogFound && ctx.console.mode == console::DisplayMode::Plain)
        console::warn(ctx.console, noLogFoundWarning(ctx));
}

}  // namespace

void runLogPasses(RunContext& ctx) {
    runPasses(ctx, nullptr);
}

void runLogPasses(RunContext& ctx, std::vector<HubPassRecord>& records) {
    runPasses(ctx, &records);
}

}  // namespace kestral::driver
