#pragma once
// What the bulletin writers read: the configuration, the results of the log
// passes, CONFDESC.DAT for the conference names, the RIP header template, and
// the host they write through. The run driver makes it from its own state.
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/confdesc_state.h"
#include "platform/dos/host_state.h"
#include "platform/wall_clock.h"
#include "shared/configuration.h"
#include "shared/link_health.h"
#include "shared/scan_results.h"

namespace kestral::bulletin {

struct BulletinSources {
    platform::HostState& host;
    const Configuration& config;
    const ScanResults& results;
    bbsdata::ConfdescState& confdesc;  // opened at the summary's first lookup
    std::string_view ripTemplateName;  // KESTRAL.RIP, in the current folder
    // For the JSON output: the run's time, each hub's link health (one per
    // hub, or none when not assessed) and the run's warnings.
    const platform::WallClock& runTime;
    const std::vector<HubHealth>& health;
    const std::vector<RunWarning>& runWarnings;
    // Where a writer leaves the warnings of its output (a history line that
    // cannot be read) for the run to show; none kept when null.
    std::vector<std::string>* warnings = nullptr;
};

}  // namespace kestral::bulletin
