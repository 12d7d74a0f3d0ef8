// The two passes over the hubs' logs: first the transfer dates, from which the
// four column dates are made, then the message traffic of those dates.
//
// With more than one thread the hubs' logs are scanned on workers ahead of
// their turn and taken in hub order, so the screen, the results and a failure
// are those of scanning one hub after the other:
// - transfer dates: the scanners of one mail tool keep state for the run.
//   Where it is the version checks, a tool's hubs are scanned one after the
//   other on one worker; where it is only the last date and time texts, each
//   hub is scanned on its own with the texts unknown, and again in its turn
//   if it recorded a transfer by them. Different tools share nothing but the
//   four latest dates, which come out the same in any order;
// - traffic: the current conference and the column pass from each hub to the
//   next, whatever the tool. A hub scanned ahead starts with them unknown;
//   if its counts turn out to depend on them (or on the order of its counts)
//   it is scanned again in its turn. The first-log flags are known ahead: a
//   tool's flag is on for its first hub with a log and off after. wcUUCP
//   reads the conference names before each log: the run reads them again in
//   the hub's turn, and a scan ahead that went by other names is made again.
#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "console/screen.h"
#include "driver/ahead_workers.h"
#include "driver/phases.h"
#include "platform/host.h"
#include "platform/processors.h"
#include "scan/ahead_scan.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"

namespace kestral::driver {

namespace {

constexpr int kTransferRow = 9, kMissingRow = 10, kTrafficRow = 11;

// At most this many workers when the run chooses, and at most this much
// memory for the traffic tables of the workers.
constexpr int kMostChosenThreads = 8;
constexpr std::size_t kAheadTableBudget = 6u << 20;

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

const HubEntry& hubAt(const RunContext& ctx, std::size_t index) {
    return ctx.config.hubs[index];
}

// Which hubs' logs exist now, in configuration order.
std::vector<bool> presentLogs(const RunContext& ctx) {
    std::vector<bool> present;
    for (const auto& hub : ctx.config.hubs) present.push_back(logExists(ctx, hub));
    return present;
}

// The threads the passes use: KESTRAL_THREADS, or the processors up to a
// few; 1 scans on the run's own thread.
std::size_t passThreads() {
    const int setting = platform::threadsSetting();
    if (setting > 0) return static_cast<std::size_t>(setting);
    return static_cast<std::size_t>(std::min(platform::processorCount(), kMostChosenThreads));
}

void showMissingInTransferPass(RunContext& ctx, const HubEntry& hub) {
    console::clearRows(ctx.console, kMissingRow, kMissingRow);
    console::showStatus(ctx.console, kMissingRow, missingText(hub));
    console::pause(ctx.console, 1);
}

// The tools that read more than their log before its traffic scan (wcUUCP
// and the conference names): the run makes that preparation again in turn,
// and takes the scan ahead only if it left the scanners' state the same.
bool preparesTraffic(const scan::MailTool& tool) {
    return tool.beforeTraffic != nullptr;
}

// What the traffic scan of one hub found ahead; the scanners' state after it
// only for a tool that prepares its scan.
struct TrafficFound {
    scan::HubTraffic traffic;
    scan::ScanState scanState;
};

// ---- One hub after the other ----------------------------------------------------

void transferPassInTurn(RunContext& ctx) {
    for (HubEntry& hub : ctx.config.hubs) {
        if (!logExists(ctx, hub)) {
            showMissingInTransferPass(ctx, hub);
            continue;
        }
        scan::scanTransferDates(forScan(ctx), hub);
    }
}

void trafficPassInTurn(RunContext& ctx) {
    for (const HubEntry& hub : ctx.config.hubs) {
        if (!logExists(ctx, hub)) {
            console::showStatus(ctx.console, kMissingRow, missingText(hub));
            continue;
        }
        scan::scanTraffic(forScan(ctx), hub);
    }
}

// ---- On workers ahead of their turn -----------------------------------------------

// What the transfer-date scan of one hub found ahead.
struct TransferFound {
    std::string lastTransfer;
    std::array<std::int32_t, 4> latestDates{};
    scan::ScanState scanState;
    std::exception_ptr failure;
};

void transferPassAhead(RunContext& ctx, std::size_t threads) {
    const std::size_t hubCount = ctx.config.hubs.size();
    const std::vector<bool> present = presentLogs(ctx);

    // The jobs: a hub of a tool that keeps only date and time texts is a job
    // of its own, scanned with those texts unknown when the tool had a hub
    // before it; the hubs of any other tool are one job, in configuration order.
    std::vector<std::vector<std::size_t>> jobHubs;
    std::vector<std::size_t> jobOfHub(hubCount, 0);
    std::vector<bool> textsUnknown(hubCount, false);
    std::vector<LogType> seenTools, chainTools;
    std::vector<std::size_t> chainJobs;
    for (std::size_t index = 0; index < hubCount; ++index) {
        const LogType type = hubAt(ctx, index).logType;
        if (!present[index] || type == LogType::None) continue;
        const bool earlierOfTool =
            std::find(seenTools.begin(), seenTools.end(), type) != seenTools.end();
        if (!earlierOfTool) seenTools.push_back(type);
        if (scan::transferScanStandsAlone(type)) {
            textsUnknown[index] = earlierOfTool;
            jobOfHub[index] = jobHubs.size();
            jobHubs.push_back({index});
            continue;
        }
        const auto chain = std::find(chainTools.begin(), chainTools.end(), type);
        if (chain == chainTools.end()) {
            chainTools.push_back(type);
            chainJobs.push_back(jobHubs.size());
            jobHubs.emplace_back();
        }
        const std::size_t job = chainJobs[static_cast<std::size_t>(
            std::find(chainTools.begin(), chainTools.end(), type) - chainTools.begin())];
        jobHubs[job].push_back(index);
        jobOfHub[index] = job;
    }
    std::vector<scan::AheadState> states;
    for (std::size_t job = 0; job < jobHubs.size(); ++job) {
        states.push_back(scan::aheadState(forScan(ctx), scan::TrafficTableKind::None));
        const std::size_t first = jobHubs[job].front();
        if (textsUnknown[first])
            scan::forgetKeptTexts(states.back().scanState, hubAt(ctx, first).logType);
    }
    const std::vector<HubEntry> hubs = ctx.config.hubs;
    std::vector<TransferFound> found(hubCount);

    AheadWorkers workers;
    startWorkers(workers, jobHubs.size(), std::min(threads, jobHubs.size()), jobHubs.size(),
                 [&](std::size_t job, std::size_t) {
                     scan::AheadState& ahead = states[job];
                     for (const std::size_t index : jobHubs[job]) {
                         HubEntry hub = hubs[index];
                         try {
                             scan::scanTransferDates(scan::forScan(ahead), hub);
                         } catch (...) {
                             found[index].failure = std::current_exception();
                             return;  // the run ends at this hub: the tool's later ones wait
                         }
                         found[index].lastTransfer = hub.lastTransfer;
                         found[index].latestDates = ahead.results.latestDates;
                         found[index].scanState = ahead.scanState;
                     }
                 });

    for (std::size_t index = 0; index < hubCount; ++index) {
        if (!present[index]) {
            showMissingInTransferPass(ctx, hubAt(ctx, index));
            continue;
        }
        const LogType type = hubAt(ctx, index).logType;
        if (type == LogType::None) continue;
        if (auto failure = waitForJob(workers, jobOfHub[index])) std::rethrow_exception(failure);
        const TransferFound& hub = found[index];
        // A scan that went by an earlier hub's kept texts is made again in
        // turn, as is one that failed with them unknown: the scan in turn
        // meets a failure again and shows it as it is.
        if (textsUnknown[index] && (hub.failure || hub.scanState.unknownTextUsed)) {
            scan::scanTransferDates(forScan(ctx), ctx.config.hubs[index]);
            continue;
        }
        if (hub.failure) std::rethrow_exception(hub.failure);
        ctx.config.hubs[index].lastTransfer = hub.lastTransfer;
        scan::takeLatestDates(ctx.results.latestDates, hub.latestDates);
        scan::takeToolScanState(ctx.scanState, hub.scanState, type);
    }
}

// The first-log flags the traffic scan of a hub finds when every hub before it
// was scanned: a tool's flag goes off once a hub of that tool is read.
FirstLogFlags flagsAfter(FirstLogFlags flags, const scan::MailTool& tool) {
    if (tool.firstLog != nullptr) flags.*tool.firstLog = false;
    return flags;
}

void trafficPassAhead(RunContext& ctx, std::size_t threads) {
    const std::size_t hubCount = ctx.config.hubs.size();
    const std::vector<bool> present = presentLogs(ctx);

    // The hubs scanned ahead, and the first-log flags each will find.
    std::vector<std::size_t> hubOfJob;
    std::vector<std::size_t> jobOfHub(hubCount, 0);
    std::vector<FirstLogFlags> expected(hubCount);
    FirstLogFlags flags = ctx.results.firstLog;
    for (std::size_t index = 0; index < hubCount; ++index) {
        const scan::MailTool* tool = scan::mailTool(hubAt(ctx, index).logType);
        if (!present[index] || tool == nullptr) continue;
        expected[index] = flags;
        flags = flagsAfter(flags, *tool);
        jobOfHub[index] = hubOfJob.size();
        hubOfJob.push_back(index);
    }
    const std::size_t tableBytes =
        ctx.results.traffic.rows.size() * sizeof(ctx.results.traffic.rows[0]);
    const std::size_t byMemory =
        std::max<std::size_t>(1, kAheadTableBudget / std::max<std::size_t>(tableBytes, 1));
    const std::size_t workerCount = std::min({threads, hubOfJob.size(), byMemory});
    std::vector<scan::AheadState> states;
    for (std::size_t worker = 0; worker < workerCount; ++worker)
        states.push_back(scan::aheadState(forScan(ctx), scan::TrafficTableKind::Own));
    const std::vector<HubEntry> hubs = ctx.config.hubs;
    std::vector<TrafficFound> found(hubOfJob.size());

    AheadWorkers workers;
    startWorkers(workers, hubOfJob.size(), workerCount, workerCount,
                 [&](std::size_t job, std::size_t worker) {
                     scan::AheadState& ahead = states[worker];
                     const std::size_t index = hubOfJob[job];
                     scan::startAheadTraffic(ahead.results, expected[index]);
                     try {
                         scan::scanTraffic(scan::forScan(ahead), hubs[index]);
                     } catch (...) {
                         scan::takeHubTraffic(ahead.results, expected[index]);  // clears the table
                         throw;
                     }
                     found[job].traffic = scan::takeHubTraffic(ahead.results, expected[index]);
                     const scan::MailTool* tool = scan::mailTool(hubs[index].logType);
                     if (tool != nullptr && preparesTraffic(*tool))
                         found[job].scanState = ahead.scanState;
                 });

    for (std::size_t index = 0; index < hubCount; ++index) {
        const HubEntry& hub = hubAt(ctx, index);
        if (!present[index]) {
            console::showStatus(ctx.console, kMissingRow, missingText(hub));
            continue;
        }
        const scan::MailTool* tool = scan::mailTool(hub.logType);
        if (tool == nullptr) continue;
        scan::prepareTraffic(forScan(ctx), hub);
        const std::size_t job = jobOfHub[index];
        const bool failed = waitForJob(workers, job) != nullptr;
        const bool samePreparation =
            !preparesTraffic(*tool) || found[job].scanState == ctx.scanState;
        // A failure is met again, and shown as it is, by the scan in turn.
        if (!failed && samePreparation && scan::fitsInTurn(found[job].traffic, ctx.results))
            scan::addHubTraffic(ctx.results, found[job].traffic);
        else
            scan::scanPreparedTraffic(forScan(ctx), hub);
        found[job] = {};
    }
}

}  // namespace

void runLogPasses(RunContext& ctx) {
    const std::size_t threads = ctx.config.hubs.size() > 1 ? passThreads() : 1;

    const std::string transferText = phaseText(ctx, "Scanning log", " for transfer dates");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTransferRow, transferText);
    if (threads > 1)
        transferPassAhead(ctx, threads);
    else
        transferPassInTurn(ctx);
    console::showPhase(ctx.console, console::PhaseStage::Done, kTransferRow, transferText);
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(ctx.results.latestDates[c]);

    const std::string trafficText = phaseText(ctx, "Reading log", " for message traffic");
    console::showPhase(ctx.console, console::PhaseStage::Active, kTrafficRow, trafficText);
    ctx.results.firstLog = scan::everyFirstLog();
    if (threads > 1)
        trafficPassAhead(ctx, threads);
    else
        trafficPassInTurn(ctx);
    console::showPhase(ctx.console, console::PhaseStage::Done, kTrafficRow, trafficText);
    for (auto& date : ctx.results.columnDate) date = scan::columnDateSecondForm(date);
}

}  // namespace kestral::driver
