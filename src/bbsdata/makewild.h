#pragma once
#include "platform/dos/host_state.h"
#include "shared/makewild_info.h"

namespace kestral::bbsdata {

// Locates MAKEWILD.DAT (WCHOME, the current directory, the PATH) and reads the
// package's version, BBS name and limits, or ends the run.
MakewildInfo readMakewild(platform::HostState& host);

}  // namespace kestral::bbsdata
