#pragma once
// What a scan of a hub's log works on: the results it counts into and the
// state the scanners keep for the run, with the few facts of the run they
// read. The run driver makes one for each scan; it refers to the driver's state.
#include <cstdint>
#include <string_view>

#include "platform/dos/host_state.h"
#include "scan/scan_state.h"
#include "shared/conference_set.h"
#include "shared/makewild_info.h"
#include "shared/scan_results.h"

namespace kestral::scan {

struct ScanContext {
    platform::HostState& host;  // the logs and, for wcUUCP, CONFDESC.DAT are read through it
    ScanResults& results;
    ScanState& scanState;
    const ConferenceSet& exclude;       // conferences never counted
    std::string_view confdescFileName;  // the conference names wcUUCP goes by
    const MakewildInfo& makewild;       // the package's limits
};

}  // namespace kestral::scan
