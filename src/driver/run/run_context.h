#pragma once
// The run-wide state, held by the run driver alone: the driver hands each
// layer the part of it that layer works on.
#include <string>
#include <vector>

#include "bbsdata/confdesc_state.h"
#include "bulletin/bulletin_sources.h"
#include "console/console_state.h"
#include "platform/dos/host_state.h"
#include "platform/wall_clock.h"
#include "scan/scan_context.h"
#include "scan/scan_state.h"
#include "shared/configuration.h"
#include "shared/found_through.h"
#include "shared/link_health.h"
#include "shared/makewild_info.h"
#include "shared/scan_results.h"

namespace kestral {

// The run's fixed names.
inline constexpr std::string_view kDefaultConfigurationName = "KESTRAL.CFG";
inline constexpr std::string_view kRipTemplateName = "KESTRAL.RIP";

// One instance, alive for the whole run.
struct RunContext {
    // What the run driver finds.
    std::string commandTail;
    std::string configFileName;
    FoundThrough configFoundThrough = FoundThrough::NotFound;
    std::string confdescFileName;
    int outputRow = console::kFirstOutputRow;
    platform::WallClock runTime;  // the run's date and time, taken at its start

    // What the log passes leave besides the results: which hubs' logs were
    // not found, each hub's link health, and the warnings of the run in the
    // order standard error gets them.
    std::vector<char> missingLogs;
    std::vector<HubHealth> health;
    std::vector<RunWarning> warnings;

    Configuration config;
    MakewildInfo makewild;
    ScanResults results;
    scan::ScanState scanState;
    bbsdata::ConfdescState confdesc;
    console::ConsoleState console;
    platform::HostState host;
    // Warnings the writers left for the run to show.
    std::vector<std::string> outputWarnings;
};

// The state a scan of a hub's log works on.
inline scan::ScanContext forScan(RunContext& ctx) {
    return scan::ScanContext{ctx.host,           ctx.results,          ctx.scanState,
                             ctx.config.exclude, ctx.confdescFileName, ctx.makewild};
}

// What the bulletin writers read.
inline bulletin::BulletinSources forBulletins(RunContext& ctx) {
    return bulletin::BulletinSources{ctx.host,     ctx.config,       ctx.results,
                                     ctx.confdesc, kRipTemplateName, ctx.runTime,
                                     ctx.health,   ctx.warnings,     &ctx.outputWarnings};
}

}  // namespace kestral
