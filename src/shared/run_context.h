#pragma once
#include <string>

#include "bbsdata/confdesc_state.h"
#include "console/console_state.h"
#include "platform/host_state.h"
#include "scan/scan_state.h"
#include "shared/configuration.h"
#include "shared/found_through.h"
#include "shared/makewild_info.h"
#include "shared/scan_results.h"

namespace kestral {

// The run-wide state: one instance, alive for the whole run.
struct RunContext {
    // The run's limits and fixed names, then what the run driver finds.
    int maxOutputs = 15;
    int maxHubs = 15;
    std::string versionText = "2.59";
    std::string ripTemplateName = "KESTRAL.RIP";
    std::string commandTail;
    std::string configFileName;
    FoundThrough configFoundThrough = FoundThrough::NotFound;
    std::string confdescFileName;
    int currentHub = 0;  // 1-based
    int outputRow = 13;

    Configuration config;
    MakewildInfo makewild;
    ScanResults results;
    scan::ScanState scanState;
    bbsdata::ConfdescState confdesc;
    console::ConsoleState console;
    platform::HostState host;
};

}  // namespace kestral
