#pragma once
// The two per-hub scans the run driver calls, dispatched on the hub's log type.
#include "shared/run_context.h"

namespace kestral::scan {

// Transfer-date scan of hub ctx.currentHub (its log exists).
void scanTransferDates(RunContext& ctx);

// Traffic scan of hub ctx.currentHub (its log exists).
void scanTraffic(RunContext& ctx);

}  // namespace kestral::scan
