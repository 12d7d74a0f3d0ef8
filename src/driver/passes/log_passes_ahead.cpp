// The log passes on worker threads: the hubs' logs are scanned on workers
// ahead of their turn and taken in hub order, so the screen, the results and
// a failure are those of scanning one hub after the other:
// - transfer dates: the scanners of one mail tool keep state for the run.
//   Each hub is scanned on its own; a later hub of a tool with its kept date
//   and time texts unknown and its version check as the tool assumes the
//   earlier hubs leave it (done), and again in its turn if it recorded a
//   transfer by an unknown text or the earlier hubs left another state.
//   Different tools share nothing but the four latest dates, which come out
//   the same in any order;
// - traffic: the current conference and the column pass from each hub to the
//   next, whatever the tool. A hub scanned ahead starts with them unknown;
//   if its counts turn out to depend on them (or on the order of its counts)
//   it is scanned again in its turn. The first-log flags are known ahead: a
//   tool's flag is on for its first hub with a log and off after. wcUUCP
//   reads the conference names once, before its first log, on each worker
//   that scans one and on the run's own thread in the hub's turn; a scan
//   ahead that went by other names is made again.
#include "driver/passes/log_passes_ahead.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "console/screen.h"
#include "driver/passes/ahead_workers.h"
#include "driver/passes/log_pass_steps.h"
#include "platform/text/range_feed.h"
#include "scan/ahead_scan.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"

namespace kestral::driver {

namespace {

// At most this much memory for the traffic tables of the workers.
constexpr std::size_t kAheadTableBudget = 4u << 20;

// At most this much memory for the traffic scans done ahead whose counts wait
// for their turn: while it lasts, a worker goes on to a later hub instead of
// waiting for a slow earlier one to be taken.
constexpr std::size_t kAheadOutcomeBudget = 4u << 20;

// Ranges a large log keeps read ahead of its scan, at most.
constexpr std::size_t kMostRangesAhead = 16;

struct BoardCloser {
    platform::FeedBoard& board;
    explicit BoardCloser(platform::FeedBoard& b) : board(b) {}
    ~BoardCloser() { platform::closeFeedBoard(board); }
    BoardCloser(const BoardCloser&) = delete;
    BoardCloser& operator=(const BoardCloser&) = delete;
};

// What the transfer-date scan of one hub found ahead.
struct TransferFound {
    std::string lastTransfer;
    std::array<std::int32_t, 4> latestDates{};
    scan::ScanState scanState;
    std::exception_ptr failure;
};

// Whether a failure is memory that ran short: on a worker, while the others
// hold theirs, it may yet be had by the run's own thread.
bool ranOutOfMemory(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

void transferPassAhead(RunContext& ctx, std::size_t threads, OpenLogs& logs) {
    const std::size_t hubCount = ctx.config.hubs.size();
    for (std::size_t index = 0; index < hubCount; ++index)
        logs.missing[index] = logExists(ctx, ctx.config.hubs[index]) ? 0 : 1;

    // The jobs: every hub with a log is a job of its own. A hub after an
    // earlier one of its tool is scanned with the tool's kept texts unknown
    // and the rest of its run-wide state (a version checked) as the tool
    // assumes the earlier hubs leave it; where they did not, or where the
    // scan went by a kept text, it is made again in its turn.
    std::vector<std::size_t> hubOfJob;
    std::vector<std::size_t> jobOfHub(hubCount, 0);
    std::vector<char> laterOfTool(hubCount, 0);
    std::vector<LogType> seenTools;
    for (std::size_t index = 0; index < hubCount; ++index) {
        const HubEntry& hub = ctx.config.hubs[index];
        if (logs.missing[index] || !scan::hubLogIsRead(hub)) continue;
        const LogType type = hub.logType;
        const bool earlierOfTool =
            std::find(seenTools.begin(), seenTools.end(), type) != seenTools.end();
        if (!earlierOfTool) seenTools.push_back(type);
        laterOfTool[index] = earlierOfTool ? 1 : 0;
        jobOfHub[index] = hubOfJob.size();
        hubOfJob.push_back(index);
    }
    std::vector<scan::AheadState> states;
    for (const std::size_t index : hubOfJob) {
        states.push_back(scan::aheadState(forScan(ctx), scan::TrafficTableKind::None));
        if (!laterOfTool[index]) continue;
        const LogType type = ctx.config.hubs[index].logType;
        scan::forgetKeptTexts(states.back().scanState, type);
        scan::assumeEarlierHubs(states.back().scanState, type);
    }
    const std::vector<HubEntry> hubs = ctx.config.hubs;
    std::vector<TransferFound> found(hubCount);

    // A worker with no hub left reads ranges of the large logs still being
    // scanned ahead of their scans (see range_feed.h).
    platform::FeedSizes sizes;
    sizes.window = std::min<std::size_t>(2 * threads + 1, kMostRangesAhead);
    // With the scan that takes the ranges, as many threads as the run has.
    sizes.mostHelpers = threads > 1 ? threads - 1 : 1;
    const std::shared_ptr<platform::FeedBoard> board = platform::openFeedBoard(sizes);
    AheadWorkers workers;
    // Closed before the workers are waited for, so that the helpers return.
    BoardCloser closer{*board};
    startWorkers(
        workers, hubOfJob.size(), std::min(threads, hubOfJob.size()), hubOfJob.size(),
        [&](std::size_t job, std::size_t) {
            scan::AheadState& ahead = states[job];
            const std::size_t index = hubOfJob[job];
            HubEntry hub = hubs[index];
            try {
                openLog(ahead.host.drives, hub, logs, index);
                logs.readers[index].feedBoard = board;
                scan::scanTransferDates(scan::forScan(ahead), hub, logs.readers[index]);
                platform::setAsideLines(logs.readers[index]);
            } catch (...) {
                found[index].failure = std::current_exception();
                return;
            }
            found[index].lastTransfer = hub.lastTransfer;
            found[index].latestDates = ahead.results.latestDates;
            found[index].scanState = ahead.scanState;
        },
        [board] { platform::helpFeeds(*board); });

    for (std::size_t index = 0; index < hubCount; ++index) {
        const HubEntry& entry = ctx.config.hubs[index];
        if (logs.missing[index]) {
            showMissingInTransferPass(ctx, entry);
            continue;
        }
        if (!scan::hubLogIsRead(entry)) continue;
        const std::size_t job = jobOfHub[index];
        const std::exception_ptr jobFailure = waitForJob(workers, job);
        if (jobFailure && !ranOutOfMemory(jobFailure)) std::rethrow_exception(jobFailure);
        const TransferFound& hub = found[index];
        // Memory that ran short on a worker is asked for again in turn;
        // running short there too ends the run as error 7.
        if (jobFailure || (hub.failure && ranOutOfMemory(hub.failure))) {
            transferScanInTurn(ctx, logs, index);
            continue;
        }
        // A later hub's scan that went by an earlier hub's kept texts, or on
        // a state the earlier hubs did not leave, is made again in turn, as
        // is one that failed: the scan in turn meets a failure again and
        // shows it as it is.
        if (laterOfTool[index] && (hub.failure || hub.scanState.unknownTextUsed ||
                                   !scan::earlierHubsLeftAssumed(ctx.scanState, entry.logType))) {
            transferScanInTurn(ctx, logs, index);
            continue;
        }
        if (hub.failure) std::rethrow_exception(hub.failure);
        ctx.config.hubs[index].lastTransfer = hub.lastTransfer;
        scan::takeLatestDates(ctx.results.latestDates, hub.latestDates);
        scan::takeToolScanState(ctx.scanState, hub.scanState, entry.logType);
    }
}

// The first-log flags the traffic scan of a hub finds when every hub before it
// was scanned: a tool's flag goes off once a hub of that tool is read.
FirstLogFlags flagsAfter(FirstLogFlags flags, const scan::MailTool& tool) {
    if (tool.firstLog != nullptr) flags.*tool.firstLog = false;
    return flags;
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

void trafficPassAhead(RunContext& ctx, std::size_t threads, OpenLogs& logs) {
    const std::size_t hubCount = ctx.config.hubs.size();

    // The hubs scanned ahead, and the first-log flags each will find.
    std::vector<std::size_t> hubOfJob;
    std::vector<std::size_t> jobOfHub(hubCount, 0);
    std::vector<FirstLogFlags> expected(hubCount);
    FirstLogFlags flags = ctx.results.firstLog;
    for (std::size_t index = 0; index < hubCount; ++index) {
        if (!logs.open[index]) continue;
        expected[index] = flags;
        flags = flagsAfter(flags, *scan::mailTool(ctx.config.hubs[index].logType));
        jobOfHub[index] = hubOfJob.size();
        hubOfJob.push_back(index);
    }
    // Each worker a whole table of its own while they all fit the budget;
    // else, on a BBS of many conferences, a sparse one each, of the rows its
    // hub counts into, as many as the budget gives it. A hub that counts
    // into more is scanned in its turn.
    const std::size_t tableBytes =
        ctx.results.traffic.rows.size() * sizeof(ctx.results.traffic.rows[0]);
    const std::size_t byMemory = kAheadTableBudget / std::max<std::size_t>(tableBytes, 1);
    const std::size_t workerCount = std::min(threads, hubOfJob.size());
    const bool sparse = byMemory < workerCount;
    // A sparse table takes a row's place for every conference, and its rows.
    const std::size_t shareBytes = kAheadTableBudget / std::max<std::size_t>(workerCount, 1);
    const std::size_t placeBytes =
        ctx.results.traffic.rows.size() * sizeof(decltype(TrafficTable::sparseRowOf)::value_type);
    const std::size_t mostSparseRows =
        sparse && shareBytes > placeBytes
            ? (shareBytes - placeBytes) / sizeof(decltype(TrafficTable::sparseRows)::value_type)
            : 0;
    std::vector<scan::AheadState> states;
    for (std::size_t worker = 0; worker < workerCount; ++worker)
        states.push_back(scan::aheadState(
            forScan(ctx), sparse ? scan::TrafficTableKind::Sparse : scan::TrafficTableKind::Own,
            mostSparseRows));
    // A hub's counts, done and waiting for their turn, hold at most a row for
    // each row of the table its worker scanned into.
    const std::size_t outcomeBytes = (sparse ? mostSparseRows : ctx.results.traffic.rows.size()) *
                                     sizeof(decltype(scan::HubTraffic::rows)::value_type);
    const std::size_t window =
        workerCount + kAheadOutcomeBudget / std::max<std::size_t>(outcomeBytes, 1);
    const std::vector<HubEntry> hubs = ctx.config.hubs;
    std::vector<TrafficFound> found(hubOfJob.size());

    AheadWorkers workers;
    startWorkers(workers, hubOfJob.size(), workerCount, window,
                 [&](std::size_t job, std::size_t worker) {
                     scan::AheadState& ahead = states[worker];
                     const std::size_t index = hubOfJob[job];
                     scan::startAheadTraffic(ahead.results, expected[index]);
                     try {
                         rewindForTraffic(logs.readers[index]);
                         scan::scanTraffic(scan::forScan(ahead), hubs[index], logs.readers[index]);
                     } catch (...) {
                         scan::takeHubTraffic(ahead.results, expected[index]);  // clears the table
                         throw;
                     }
                     // The buffer is not needed while the counts wait for their turn: a
                     // scan in turn takes a new one.
                     platform::setAsideLines(logs.readers[index]);
                     found[job].traffic = scan::takeHubTraffic(ahead.results, expected[index]);
                     if (preparesTraffic(*scan::mailTool(hubs[index].logType)))
                         found[job].scanState = ahead.scanState;
                 });

    for (std::size_t index = 0; index < hubCount; ++index) {
        const HubEntry& hub = ctx.config.hubs[index];
        if (logs.missing[index]) {
            showMissingInTrafficPass(ctx, hub);
            continue;
        }
        if (!logs.open[index]) continue;
        const std::size_t job = jobOfHub[index];
        const bool failed = waitForJob(workers, job) != nullptr;
        platform::LineReader& log = logs.readers[index];
        ctx.results.countHeld = false;
        if (failed) {
            // Met again, and shown as it is, by the scan in turn.
            rewindForTraffic(log);
            scan::scanTraffic(forScan(ctx), hub, log);
        } else {
            scan::prepareTraffic(forScan(ctx), hub);
            const bool samePreparation = !preparesTraffic(*scan::mailTool(hub.logType)) ||
                                         found[job].scanState == ctx.scanState;
            if (samePreparation && scan::fitsInTurn(found[job].traffic, ctx.results)) {
                scan::addHubTraffic(ctx.results, found[job].traffic);
            } else {
                rewindForTraffic(log);
                scan::scanPreparedTraffic(forScan(ctx), hub, log);
            }
        }
        found[job] = {};
        endTrafficScan(ctx, logs, index);
    }
}

}  // namespace

void runPassesAhead(RunContext& ctx, std::size_t threads) {
    OpenLogs logs(ctx.config.hubs.size());

    startTransferPass(ctx);
    transferPassAhead(ctx, threads, logs);
    endTransferPass(ctx);

    startTrafficPass(ctx);
    trafficPassAhead(ctx, threads, logs);
    endTrafficPass(ctx);
    keepMissingLogs(ctx, logs);
    warnWhenNoLogFound(ctx, logs);
}

}  // namespace kestral::driver
