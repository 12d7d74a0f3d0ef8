// The two passes over the hubs' logs: first the transfer dates, from which the
// four column dates are made, then the message traffic of those dates. Each
// hub's log is opened once, in the first pass, and read again from its start
// in the second, so that a log replaced or removed between them is still read
// as the first pass found it.
//
// With more than one thread the run goes through driver/passes/log_passes_ahead.cpp,
// which gives the same screen, results and stop on workers.
#include <algorithm>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "driver/passes/log_pass_steps.h"
#include "driver/passes/log_passes.h"
#include "driver/passes/log_passes_ahead.h"
#include "platform/processors.h"
#include "platform/text/line_reader.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"

namespace kestral::driver {

namespace {

// At most this many workers when the run chooses.
constexpr int kMostChosenThreads = 8;

// The threads the passes use: KESTRAL_THREADS, or the processors up to a
// few; 1 scans on the run's own thread.
std::size_t passThreads() {
    const int setting = platform::threadsSetting();
    if (setting > 0) return static_cast<std::size_t>(setting);
    return static_cast<std::size_t>(std::min(platform::processorCount(), kMostChosenThreads));
}

// Both passes, one hub after the other. With records (the configuration test), a hub whose scan
// stops is noted and left out of what follows, and each hub's own latest dates are kept; without, a
// stop ends the run.
void runPasses(RunContext& ctx, std::vector<HubPassRecord>* records) {
    std::vector<HubEntry>& hubs = ctx.config.hubs;
    OpenLogs logs(hubs.size());
    std::vector<char>& missing = logs.missing;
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
            logs.open[index] = 0;
        }
    };

    startTransferPass(ctx);
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        HubEntry& hub = hubs[index];
        step(index, [&] {
            if (!logExists(ctx, hub)) {
                missing[index] = 1;
                showMissingInTransferPass(ctx, hub);
                return;
            }
            if (records) (*records)[index].logFound = true;
            if (!scan::hubLogIsRead(hub)) return;
            openLog(ctx.host.drives, hub, logs, index);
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
    endTransferPass(ctx);

    startTrafficPass(ctx);
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        const HubEntry& hub = hubs[index];
        if (missing[index]) {
            showMissingInTrafficPass(ctx, hub);
            continue;
        }
        if (!logs.open[index]) continue;
        step(index, [&] {
            platform::LineReader& log = logs.readers[index];
            rewindForTraffic(log);
            ctx.results.countHeld = false;
            scan::scanTraffic(forScan(ctx), hub, log);
            endTrafficScan(ctx, logs, index);
        });
    }
    endTrafficPass(ctx);

    keepMissingLogs(ctx, logs);
    warnWhenNoLogFound(ctx, logs);
}

}  // namespace

void runLogPasses(RunContext& ctx) {
    const std::size_t threads = ctx.config.hubs.size() > 1 ? passThreads() : 1;
    if (threads > 1)
        runPassesAhead(ctx, threads);
    else
        runPasses(ctx, nullptr);
}

// The configuration test goes one hub after the other: it records each
// hub's own dates and stop as it goes.
void runLogPasses(RunContext& ctx, std::vector<HubPassRecord>& records) {
    runPasses(ctx, &records);
}

}  // namespace kestral::driver
