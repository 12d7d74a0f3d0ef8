/*
 * Carries out the work around the scanners: status rows, opening, rewinding and closing logs, and
 * the bookkeeping after each hub. The run's thread drives the start and end steps in order, since
 * the column dates pass through two forms and the traffic pass needs its per-hub totals zeroed
 * first. OpenLogs is the state shared between the steps, indexed by hub. openLog and
 * rewindForTraffic may also run on workers, each on its own hub's slot, while the steps that write
 * to the screen or to ctx stay on the run's thread.
 */
#include "driver/passes/log_pass_steps.h"

#include <algorithm>

#include "console/screen.h"
#include "console/warnings.h"
#include "driver/configuration/drive_words.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

std::string missingText(const HubEntry& hub) {
    return hub.logFileName + " not found - skipping.";
}

// A figure of the bulletins is short: one line names the log it came from.
constexpr std::string_view kWarningLead = "kestral: ";

// The text must begin with kWarningLead, because endTrafficScan cuts that many characters off for
// the stored warning.
std::string heldCountWarning(const HubEntry& hub) {
    return std::string(kWarningLead) + hub.logFileName +
           ": a count beyond 2,147,483,647 was held at that value";
}

// The drive a log name is on: its letter, else the current drive.
char driveOfName(const RunContext& ctx, std::string_view dosName) {
    // A letter typed in lower case is raised, so "d:\x.log" and "D:\y.log" count as one drive.
    if (dosName.size() >= 2 && dosName[1] == ':') return upperAscii(dosName[0]);
    return platform::currentDrive(ctx.host.drives);
}

// Plain mode, when no hub's log was there: one line on standard error that
// points at the drive map, the likeliest cause.
std::string noLogFoundWarning(const RunContext& ctx) {
    const auto& hubs = ctx.config.hubs;
    std::string drives;
    // Each drive is named once, at its first hub: logs on C, D and C give two entries, C then D.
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

// "log" or "logs" by the number of hubs.
std::string phaseText(const RunContext& ctx, std::string_view before, std::string_view after) {
    // The plural s goes straight after the first part, so that part must end in "log" and the
    // second begin with a space: two hubs give "Scanning logs for transfer dates".
    std::string text(before);
    if (ctx.config.hubs.size() > 1) text += 's';
    text += after;
    return text;
}

std::string transferText(const RunContext& ctx) {
    return phaseText(ctx, "Scanning log", " for transfer dates");
}

std::string trafficText(const RunContext& ctx) {
    return phaseText(ctx, "Reading log", " for message traffic");
}

}  // namespace

void startTransferPass(RunContext& ctx) {
    console::showPhase(ctx.console, console::PhaseStage::Active, kTransferRow, transferText(ctx));
}

void endTransferPass(RunContext& ctx) {
    console::showPhase(ctx.console, console::PhaseStage::Done, kTransferRow, transferText(ctx));
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(ctx.results.latestDates[c]);
}

void startTrafficPass(RunContext& ctx) {
    console::showPhase(ctx.console, console::PhaseStage::Active, kTrafficRow, trafficText(ctx));
    ctx.results.firstLog = scan::everyFirstLog();
    // Zero shares matter to endTrafficScan, which subtracts the other hubs' entries, including
    // those of hubs not yet scanned.
    ctx.results.hubTotals.assign(ctx.config.hubs.size(), {});
}

void endTrafficPass(RunContext& ctx) {
    console::showPhase(ctx.console, console::PhaseStage::Done, kTrafficRow, trafficText(ctx));
    // Works on the first form left by endTransferPass, so it must run once only, after the scans
    // that use that form.
    for (auto& date : ctx.results.columnDate) date = scan::columnDateSecondForm(date);
}

bool logExists(const RunContext& ctx, const HubEntry& hub) {
    return platform::countFiles(ctx.host.drives, hub.logFileName) > 0;
}

OpenLogs::OpenLogs(std::size_t hubCount)
    : readers(hubCount), open(hubCount, 0), missing(hubCount, 0) {}

OpenLogs::~OpenLogs() {
    // Goes over every reader, including those never opened or already closed by endTrafficScan.
    for (auto& reader : readers) platform::closeLines(reader);
}

void openLog(const platform::DriveMap& drives, const HubEntry& hub, OpenLogs& logs,
             std::size_t index) {
    platform::openText(drives, hub.logFileName, logs.readers[index]);
    // The marks must be set before the first read, as the index is filled while the transfer scan
    // reads.
    platform::buildLogIndex(logs.readers[index], scan::runMarksOf(hub));
    // Set last, so a log whose opening threw stays marked as not open and transferScanInTurn opens
    // it afresh.
    logs.open[index] = 1;
}

void rewindLog(platform::LineReader& log) {
    if (const int err = platform::rewindLines(log); err != 0)
        stopWithError(platform::errorNumberOfErrno(err));
}

void rewindForTraffic(platform::LineReader& log) {
    platform::skipByLogIndex(log);
    rewindLog(log);
}

void showMissingInTransferPass(RunContext& ctx, const HubEntry& hub) {
    console::clearRows(ctx.console, kMissingRow, kMissingRow);
    console::showStatus(ctx.console, kMissingRow, missingText(hub));
    console::pause(ctx.console, 1);
}

void showMissingInTrafficPass(RunContext& ctx, const HubEntry& hub) {
    // The row may still hold a longer message of the first pass.
    console::clearRows(ctx.console, kMissingRow, kMissingRow);
    console::showStatus(ctx.console, kMissingRow, missingText(hub));
}

void transferScanInTurn(RunContext& ctx, OpenLogs& logs, std::size_t index) {
    // Not const: the scan writes the hub's last transfer into the configuration entry.
    HubEntry& hub = ctx.config.hubs[index];
    if (logs.open[index])
        rewindLog(logs.readers[index]);
    else
        openLog(ctx.host.drives, hub, logs, index);
    scan::scanTransferDates(forScan(ctx), hub, logs.readers[index]);
    // The buffer is not needed again until the traffic pass.
    platform::setAsideLines(logs.readers[index]);
}

// The buffer is given back at once: else every hub's would stay to the end of
// the passes.
void endTrafficScan(RunContext& ctx, OpenLogs& logs, std::size_t index) {
    // The hub's own traffic: what the daily totals grew by beyond the other
    // hubs' shares.
    auto& shares = ctx.results.hubTotals;
    if (index < shares.size()) {
        for (std::size_t c = 0; c < 4; ++c) {
            // Starts from the running totals of all hubs so far: with 12 in, and earlier shares of
            // 5 and 4, this hub's own is 3. That holds only while hubs are finished in turn.
            DailyTotal own = ctx.results.dailyTotals[c];
            for (std::size_t other = 0; other < shares.size(); ++other) {
                if (other == index) continue;
                own.in -= shares[other][c].in;
                own.out -= shares[other][c].out;
            }
            shares[index][c] = own;
        }
    }
    platform::setAsideLines(logs.readers[index]);
    platform::closeLines(logs.readers[index]);
    logs.open[index] = 0;
    // The callers clear this flag before each hub's counts are made or added, so here it speaks of
    // this hub alone.
    if (!ctx.results.countHeld) return;
    const HubEntry& hub = ctx.config.hubs[index];
    // Compared in upper case, so one log written two ways is still warned of once.
    const std::string log = upperAscii(hub.logFileName);
    if (std::find(logs.heldWarned.begin(), logs.heldWarned.end(), log) != logs.heldWarned.end())
        return;
    logs.heldWarned.push_back(log);
    const std::string text = heldCountWarning(hub);
    // Kept without the lead, which only the console line carries.
    ctx.warnings.push_back(
        RunWarning{WarningKind::HeldCount, hub.logFileName, text.substr(kWarningLead.size())});
    console::warn(ctx.console, text);
}

void keepMissingLogs(RunContext& ctx, const OpenLogs& logs) {
    // Copied out because logs ends with the passes, while ctx is still read afterwards.
    ctx.missingLogs = logs.missing;
}

void warnWhenNoLogFound(RunContext& ctx, const OpenLogs& logs) {
    const bool noLogFound =
        std::all_of(logs.missing.begin(), logs.missing.end(), [](char m) { return m != 0; });
    // The check for no hubs is needed because all_of is true of an empty list. A log that was
    // found but is not read also prevents the warning.
    if (!ctx.config.hubs.empty() && noLogFound && ctx.console.mode == console::DisplayMode::Plain)
        console::warn(ctx.console, noLogFoundWarning(ctx));
}

}  // namespace kestral::driver
