#pragma once
// The wcGATE and wcECHO traffic scan: import runs (messages imported, automated
// information responses, messages forwarded to downline nodes) and export runs.
#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// Opens the current hub's log (it exists), counts its traffic and closes it.
void scanWcGateTraffic(RunContext& ctx);

// Counts the traffic of an open wcGATE or wcECHO log, read to its end.
void countWcGateTraffic(RunContext& ctx, platform::LineReader& log);

}  // namespace kestral::scan
